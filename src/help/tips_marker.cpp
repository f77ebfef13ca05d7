/*
 * Manages the marker file in the program's system folder whose presence keeps the tips dialog
 * closed at start-up. The dialog writes it or deletes it when it closes, and start-up checks it
 * with TipsMarkerExists. The file's content is never read; only whether it exists matters.
 */
#include "help/tips_marker.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace lintora::help {

std::string TipsMarkerPath(const std::string& sys_dir) {
    return sys_dir + "/" + kTipsMarkerName;
}

bool TipsMarkerExists(const std::string& sys_dir) {
    return QFileInfo::exists(QString::fromStdString(TipsMarkerPath(sys_dir)));
}

Status WriteTipsMarker(const std::string& sys_dir) {
    const std::string path = TipsMarkerPath(sys_dir);
    QFile file(QString::fromStdString(path));
    // Truncate makes a rewrite replace an older timestamp rather than append to it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        return Status::IOError(
            path + ": cannot write the tips marker: " + file.errorString().toStdString());
    }
    const QByteArray line =
        QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8() + "\n";
    // A short write is reported as an error, but the partly written file stays and still counts as
    // a marker.
    if (file.write(line) != line.size()) {
        return Status::IOError(path + ": tips marker write failed");
    }
    return Status::Ok();
}

void DeleteTipsMarker(const std::string& sys_dir) {
    // The result of remove is ignored, so a marker that is already gone causes no error.
    QFile::remove(QString::fromStdString(TipsMarkerPath(sys_dir)));
}

}  // namespace lintora::help

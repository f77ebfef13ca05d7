/*
 * Wraps Qt and std::filesystem calls that write, move, delete and test files, turning each failure
 * into a Status whose message starts with the path involved. Paths arrive as UTF-8 byte strings
 * and are converted on each call: to a QString for Qt, or to a std::filesystem::path built from
 * UTF-8. MoveFileReplacing depends on the other three. When a rename fails, it reads the source,
 * writes it with WriteWholeFile, then deletes it with RemoveFileIfPresent.
 */
#include "recording/file_output.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <filesystem>
#include <system_error>

namespace lintora::recording {
namespace {

QString ToQt(const std::string& path) {
    return QString::fromStdString(path);
}

std::filesystem::path ToFs(const std::string& path) {
    // Building the path from std::u8string makes the bytes read as UTF-8 rather than in the local
    // narrow encoding.
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

}  // namespace

Status WriteWholeFile(const std::string& path, std::string_view bytes) {
    QSaveFile file(ToQt(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return Status::IOError(path + ": cannot create: " + file.errorString().toStdString());
    }
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        const std::string why = file.errorString().toStdString();
        file.cancelWriting();
        return Status::IOError(path + ": cannot write: " + why);
    }
    if (!file.commit()) {
        return Status::IOError(path +
                               ": cannot finish writing: " + file.errorString().toStdString());
    }
    return Status::Ok();
}

Status MoveFileReplacing(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::rename(ToFs(from), ToFs(to), ec);
    if (!ec) return Status::Ok();
    // Any rename failure falls through to here; a source that is not an existing regular file, a
    // directory for example, is then reported as NotFound.
    if (!FileExists(from)) return Status::NotFound(from + ": no such file to move");
    // Another file system: copy through a temporary file, then drop the source.
    QFile source(ToQt(from));
    if (!source.open(QIODevice::ReadOnly)) {
        return Status::IOError(from + ": cannot read: " + source.errorString().toStdString());
    }
    const QByteArray bytes = source.readAll();
    source.close();
    // The whole source is held in memory and written through WriteWholeFile, so a failed write
    // leaves `to` as it was and keeps the source.
    LINTORA_RETURN_IF_ERROR(WriteWholeFile(to, std::string_view(bytes.constData(), bytes.size())));
    // If this deletion fails, its error is returned while the copy is already in place at `to`.
    return RemoveFileIfPresent(from);
}

Status RemoveFileIfPresent(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(ToFs(path), ec);
    if (ec) return Status::IOError(path + ": cannot delete: " + ec.message());
    return Status::Ok();
}

bool FileExists(const std::string& path) {
    return QFileInfo(ToQt(path)).isFile();
}

}  // namespace lintora::recording

/*
 * Gathers the folders the program works in: the executable's folder, the per-user data folder from
 * Qt's standard locations, a word folder chosen by ChooseWordFolder, and a temporary folder inside
 * the user's runtime folder. Asking Qt for the runtime location can make Qt print a note about
 * XDG_RUNTIME_DIR, so a message handler that drops that one note is installed just around the
 * query, and every other message goes on to the handler that was there before. MakePrivateFolder
 * is used on its own; it creates a folder and limits its permissions to the owner.
 */
#include "app/rules/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/word_folder.h"

namespace lintora::app {

namespace {

// The handler that qInstallMessageHandler returned, kept so that messages which are not dropped
// still reach it.
QtMessageHandler g_other_handler = nullptr;

void DropMissingRuntimeNote(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
    if (IsMissingRuntimeNote(text)) return;
    if (g_other_handler) {
        g_other_handler(type, context, text);
    } else {
        qt_message_output(type, context, text);
    }
}

QString RuntimeFolder() {
    // The filter lives only for this one query: the earlier handler is put back on the next line,
    // so messages anywhere else are not filtered.
    g_other_handler = qInstallMessageHandler(DropMissingRuntimeNote);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    qInstallMessageHandler(g_other_handler);
    return runtime;
}

}  // namespace

// A prefix match, so the note counts whatever text follows the quoted start.
bool IsMissingRuntimeNote(const QString& text) {
    return text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

AppPaths DefaultAppPaths(const std::string& given_dir) {
    AppPaths paths;
    paths.program_dir = QCoreApplication::applicationDirPath().toStdString();
    paths.sys_dir =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toStdString();
    PlaceWordFolder(&paths, given_dir);
    // The runtime folder is the user's own (Qt checks its owner and 0700 mode), so a file
    // written below it cannot be swapped for a link by another user, as in a shared /tmp.
    QString runtime = RuntimeFolder();
    // With no runtime location reported, the system temporary folder is used instead.
    if (runtime.isEmpty()) runtime = QDir::tempPath();
    // The application name must be set before this call. For example, runtime "/run/user/1000" and
    // name "lintora" give "/run/user/1000/lintora/"; the trailing separator lets callers append
    // file names directly.
    paths.temp_dir = (runtime + "/" + QCoreApplication::applicationName() + "/").toStdString();
    return paths;
}

void PlaceWordFolder(AppPaths* paths, const std::string& given_dir) {
    // Candidates go in this order: the given folder, then the program folder, then the data
    // folder.
    const WordFolderChoice word = ChooseWordFolder({given_dir, paths->program_dir, paths->sys_dir});
    paths->word_dir = word.path;
    // Only a per-user word folder gets bundled banks; otherwise bundled_word_dir stays empty,
    // meaning none.
    if (word.kind == WordFolderKind::kPerUser) {
        paths->bundled_word_dir = BundledWordFolder(paths->program_dir);
    }
}

Status MakePrivateFolder(const std::string& path) {
    const QString folder = QString::fromStdString(path);
    const QFileInfo info(folder);
    // Checked before mkpath, so a link at the path is refused rather than followed.
    if (info.isSymLink()) return Status::IOError(path + ": is a link, not a private folder");
    if (!QDir().mkpath(folder)) return Status::IOError(path + ": cannot create the folder");
    // Checked again after creation, so a path that already existed as something else is rejected.
    if (!QFileInfo(folder).isDir()) return Status::IOError(path + ": is not a folder");
    // The owner bits and the user bits together give mode 0700: no access for group or others.
    const auto owner_only = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                            QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    if (!QFile::setPermissions(folder, owner_only)) {
        return Status::IOError(path + ": cannot make the folder private");
    }
    return Status::Ok();
}

}  // namespace lintora::app

#pragma once

#include <QString>
#include <string>

#include "common/status.h"

namespace lintora::app {

// The sub-folder of the word folder for the learner's own banks: start-up creates it with a
// new word folder, and banks imported in the window are written there.
inline constexpr char kNewBanksFolder[] = "新增词库";

// The folders the program works in.
struct AppPaths {
    std::string program_dir;  // the executable's folder, no trailing separator
    std::string sys_dir;      // per-user data folder (scratch audio, tips marker), no separator
    std::string temp_dir;     // per-user private temporary folder, with a trailing separator
    std::string word_dir;     // where banks are read and marked; empty: program_dir + "/word"
    std::string bundled_word_dir;  // banks installed with the program; empty: none

    std::string WordDir() const { return word_dir.empty() ? program_dir + "/word" : word_dir; }
};

// The folders of this user and program: the data folder under the user's application data and
// a temporary folder inside the user's private runtime folder.  `given_dir` is a folder named
// with --program-dir (empty when none): its "word" folder is then the one used.  Otherwise the
// program folder's own "word" folder when there is one (a portable copy), else the per-user one
// in the data folder, filled from the bundled banks at start-up.  Needs a QCoreApplication.
AppPaths DefaultAppPaths(const std::string& given_dir = {});

// Qt's note, under su or ssh, that XDG_RUNTIME_DIR is not set: Qt then makes a private folder
// of its own, which serves the program as well, so the note is dropped wherever Qt says it.
bool IsMissingRuntimeNote(const QString& text);

// Sets the word folder of `paths` from its program and data folders as above.
void PlaceWordFolder(AppPaths* paths, const std::string& given_dir);

// Creates `path` (and its parents) when missing and makes it private to the user (0700), so
// that no other user can read or replace what the program writes there.  Fails when the path
// is not a folder or cannot be made private.
Status MakePrivateFolder(const std::string& path);

}  // namespace lintora::app

#pragma once

#include <string>

#include "common/status.h"

namespace lintora {

// The name under which the program keeps its per-user data (the same for both programs).
inline constexpr char kApplicationName[] = "LintoraStudy";
// The sub-folder of a word folder for the learner's own banks.
inline constexpr char kNewBanksFolder[] = "新增词库";

// Where the word folder may be.
struct WordFolderPlaces {
    std::string given_dir;      // a folder named on the command line; empty when none
    std::string program_dir;    // the executable's folder
    std::string user_data_dir;  // the per-user data folder; empty when unknown
};

enum class WordFolderKind {
    kGiven,     // <given folder>/word
    kPortable,  // <program folder>/word, a copy that carries its banks (a USB stick)
    kPerUser,   // <per-user data folder>/word, filled from the bundled banks
    kNone,      // no place is known
};

struct WordFolderChoice {
    WordFolderKind kind = WordFolderKind::kNone;
    std::string path;  // empty with kNone
};

// The lookup order: a given folder's "word"; else the program folder's "word" when it is a
// folder; else the per-user one (which need not exist yet).  Looks, writes nothing.
WordFolderChoice ChooseWordFolder(const WordFolderPlaces& places);

// The banks installed with the program: <program folder>/../share/lintora/word.
std::string BundledWordFolder(const std::string& program_dir);

// The per-user data folder of this program as the desktop defines it ($XDG_DATA_HOME, else
// ~/.local/share, + "/LintoraStudy"), without asking a toolkit; empty when there is no home.
std::string UserDataDir();

// Copies into `word_dir` (made when missing) each bundled bank and folder of `bundled_dir` that
// it has not copied before; the list of copied entries is kept in `word_dir`'s parent folder,
// so that a bank the learner deleted does not come back, while an update's new banks arrive.
// A missing `word_dir` is filled whole, whatever the list says.  A bank that is already there
// is never replaced, also when two programs fill one folder at once.  Does nothing when
// `bundled_dir` is not a folder.  Fails when the word folder cannot be made or a bank cannot be
// copied (with the system's reason); the other banks are copied all the same.
Status FillWordFolder(const std::string& word_dir, const std::string& bundled_dir);

}  // namespace lintora

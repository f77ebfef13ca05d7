#pragma once

// Every file the program writes for the learner (cards, word lists, MP3 and lyrics, exports,
// banks) is written through here, under one rule:
//   - an existing target that is read-only is refused with the system's error and left as it
//     is; so is one that is not a regular file (a folder, a device), and one that is a file the
//     process is reading from (an InputFile: the bank an export is made from), also when reached
//     through a link of either kind;
//   - a target that is a symbolic link stays a link: the file it points to is replaced, in its
//     own folder;
//   - the new contents go to a temporary file beside the target and are renamed over it once
//     complete, so a reader sees either the old file or the whole new one;
//   - a replaced file keeps its permission bits and its owner; it gets the time of its writing;
//   - temporary files carry this program's tag (".NAME.lintora-tmp-PID-N"); those whose process
//     no longer runs are removed from the folder by the next writer, and no other file is.
//
//   Status s = ReplaceFile("/home/a/list.txt", bytes);
//
//   FileGroupWriter pair;                 // files that belong together
//   s = pair.Stage("b.mp3", mp3);         // checks the target, writes a temporary file
//   if (s.ok()) s = pair.Stage("b.lrc", lrc);
//   if (s.ok()) s = pair.Commit();        // all in place, or every target as it was

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace lintora {

// Writes one file under the rule above.  On failure *system_error, when given, receives the
// system's error number (errno), 0 when the failure has none.
Status ReplaceFile(const std::string& path, std::string_view contents,
                   int* system_error = nullptr);

// Files that are only worth having together.  Nothing is put in place until every file has been
// written in full; a destroyed writer removes what it staged and did not commit.
//
// A process killed while it renames the files into place leaves a small record of what it was
// doing (".NAME.lintora-pair-PID-N" beside the first file); the next writer into that folder
// finishes the renames, so that readers find the new files together, and only then drops the
// old files' second names.
class FileGroupWriter {
  public:
    FileGroupWriter() = default;
    ~FileGroupWriter();
    FileGroupWriter(const FileGroupWriter&) = delete;
    FileGroupWriter& operator=(const FileGroupWriter&) = delete;

    // Checks that `path` may be replaced and writes `contents` to a temporary file beside the
    // file it names.
    Status Stage(const std::string& path, std::string_view contents);
    // Renames every staged file over its target, in the order staged.  When one cannot be put in
    // place, the targets already replaced get their old files back (or are removed when they
    // were new) and the error is returned.
    Status Commit();

    // The system's error number of the last failure, 0 when it had none.
    int system_error() const { return system_error_; }

  private:
    struct Staged {
        std::string target;        // the file itself: a link's target, not the link
        std::string temporary;
        bool replaces = false;     // a file existed at the target
        std::string backup;        // a second name of that old file while committing
        bool placed = false;
    };
    void Discard();
    Status WriteIntent(std::string* intent);

    std::vector<Staged> staged_;
    int system_error_ = 0;
};

// A file this process reads from while it writes others.  While one exists, no writer of this
// rule replaces that file, by whatever name it is reached (a hard or a symbolic link).
class InputFile {
  public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

  private:
    unsigned long long device_ = 0, inode_ = 0;
    bool registered_ = false;
};

// Moves `from` to `to` under the same rule; the source is deleted once `to` is in place.  On
// failure `to` is left as it was.
Status MoveFileReplacing(const std::string& from, const std::string& to);

// In `folder`: finishes the groups of files whose writing process was killed while renaming
// them, then removes this rule's temporary files whose process no longer runs.
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace lintora

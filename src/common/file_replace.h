#pragma once

// Every file the program writes for the learner (cards, word lists, MP3 and lyrics, exports,
// banks) is written through here, under one rule:
//   - an existing target that is read-only is refused with the system's error and left as it
//     is; so is one that is not a regular file (a folder, a device);
//   - the new contents go to a temporary file beside the target and are renamed over it once
//     complete, so a reader sees either the old file or the whole new one;
//   - a replaced file keeps its permission bits and its access and modification times;
//   - temporary files that processes no longer running left in the folder are removed.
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
class FileGroupWriter {
  public:
    FileGroupWriter() = default;
    ~FileGroupWriter();
    FileGroupWriter(const FileGroupWriter&) = delete;
    FileGroupWriter& operator=(const FileGroupWriter&) = delete;

    // Checks that `path` may be replaced and writes `contents` to a temporary file beside it.
    Status Stage(const std::string& path, std::string_view contents);
    // Renames every staged file over its target, in the order staged.  When one cannot be put in
    // place, the targets already replaced get their old files back (or are removed when they
    // were new) and the error is returned.
    Status Commit();

    // The system's error number of the last failure, 0 when it had none.
    int system_error() const { return system_error_; }

  private:
    struct Staged {
        std::string target;
        std::string temporary;
        bool replaces = false;     // a file existed at the target
        std::string backup;        // a second name of that old file while committing
        bool placed = false;
    };
    void Discard();

    std::vector<Staged> staged_;
    int system_error_ = 0;
};

// Moves `from` to `to` under the same rule; the source is deleted once `to` is in place.  On
// failure `to` is left as it was.
Status MoveFileReplacing(const std::string& from, const std::string& to);

// Removes, from `folder`, the temporary files of this rule whose process no longer runs.
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace lintora

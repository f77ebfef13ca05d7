#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora {

// A moment as the file system stores it.
struct FileTime {
    int64_t seconds = 0;      // since 1970-01-01 UTC
    int64_t nanoseconds = 0;  // 0..999,999,999

    bool operator==(const FileTime&) const = default;
};

// What a file keeps when it is replaced by a new one of the same name.
struct FileAttributes {
    uint32_t permissions = 0;  // the permission bits (07777 on POSIX systems)
    FileTime access;
    FileTime modification;
    std::optional<FileTime> creation;  // only where the system records one
    bool read_only = false;  // the file is marked read-only or this process cannot write it
};

// Reads the attributes of an existing file.  NotFound when there is no file of that name.
Status ReadFileAttributes(const std::string& path, FileAttributes* attributes);

// Gives a file the permission bits and access and modification times of `attributes`; the
// creation time too where the system lets it be set.
Status ApplyFileAttributes(const std::string& path, const FileAttributes& attributes);

// True when a file exists at `path` (any kind of entry that is not a folder).
bool FileExists(const std::string& path);
// True when `path` names an existing folder.
bool IsDirectory(const std::string& path);

// How ReplaceFile treats a file that already exists at the target path.
struct ReplaceOptions {
    // The new file takes over the old file's times and permission bits.
    bool keep_attributes = false;
    // The new file takes over only the old file's permission bits, as overwriting in place
    // would; its times are the new write's.
    bool keep_permissions = false;
    // A read-only old file is left as it is and the call fails with the system's access error.
    bool refuse_read_only = false;
};

// Writes `contents` to a new file in the target's folder and renames it over `path`, so readers
// see either the old file or the whole new one, and a failed write leaves the old file intact
// and no temporary file behind.  A new file gets the default permissions of a newly created one.
// On failure *system_error, when given, receives the system's error number (errno).
Status ReplaceFile(const std::string& path, std::string_view contents,
                   const ReplaceOptions& options = {}, int* system_error = nullptr);

// Reads a whole file.  NotFound when there is none; IOError when it cannot be read.
Status ReadWholeFile(const std::string& path, std::string* bytes);

// Moves `from` to `to`, replacing `to`.  Works across file systems (a copy through ReplaceFile,
// then the source is deleted); on failure `to` is left as it was.
Status MoveFileReplacing(const std::string& from, const std::string& to);

// Deletes a file; a file that does not exist is no error.
Status RemoveFileIfPresent(const std::string& path);

}  // namespace lintora

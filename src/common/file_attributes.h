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

// "PATH: the system's text for `error`"; NotFound for ENOENT, IOError otherwise.
Status SystemErrorStatus(const std::string& path, int error);

// Reads the attributes of an existing file.  NotFound when there is no file of that name.
Status ReadFileAttributes(const std::string& path, FileAttributes* attributes);

// Gives a file the permission bits and access and modification times of `attributes`; the
// creation time too where the system lets it be set.
Status ApplyFileAttributes(const std::string& path, const FileAttributes& attributes);

// Ok when `path` names a regular file (a link to one counts).  NotFound when nothing is there;
// InvalidArgument naming what is there instead (a folder, a device, a pipe), so that no one
// opens a pipe and waits for ever, or reads a device without end.
Status RequireRegularFile(const std::string& path);

// True when a file exists at `path` (any kind of entry that is not a folder).
bool FileExists(const std::string& path);
// True when `path` names an existing folder.
bool IsDirectory(const std::string& path);

// Reads a whole file.  NotFound when there is none; InvalidArgument when it is no regular file
// (RequireRegularFile); IOError when it cannot be read.
Status ReadWholeFile(const std::string& path, std::string* bytes);

// Deletes a file; a file that does not exist is no error.
Status RemoveFileIfPresent(const std::string& path);

}  // namespace lintora

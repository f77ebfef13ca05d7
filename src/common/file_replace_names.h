#pragma once

// The names the file-replacing rule gives its own files, and how it tells them apart from the
// learner's: a temporary ".NAME.lintora-tmp-PID-N" and a group's record of intent
// ".NAME.lintora-pair-PID-N", where PID is the writing process.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora::file_replace {

inline constexpr std::string_view kTemporaryTag = ".lintora-tmp-";
inline constexpr std::string_view kIntentTag = ".lintora-pair-";

// Folder part of a path ("." for a bare name), and the name part.
void SplitPath(const std::string& path, std::string* folder, std::string* name);

// A new name beside `path` with `tag`: folder + "/." + name + tag + PID + "-" + N.
std::string OwnName(const std::string& path, std::string_view tag);

// The process id in a name made by OwnName with `tag`, 0 when the name is not one.
pid_t OwnerOf(std::string_view name, std::string_view tag);

// True when process `pid` has ended (a process we may not signal still runs).
bool ProcessEnded(pid_t pid);

// The file that `path` stands for: `path` itself, or, for a symbolic link, the file it points
// to (through links to links).  A dangling link gives the path it points to; a loop of links is
// the system's ELOOP error.
Status FileBehind(const std::string& path, std::string* file);

}  // namespace lintora::file_replace

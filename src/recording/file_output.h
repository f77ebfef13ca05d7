#pragma once

#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora::recording {

// Creates or overwrites `path` with `bytes` through a temporary file beside it, so a failed
// write never leaves a truncated file in place of a good one.
Status WriteWholeFile(const std::string& path, std::string_view bytes);

// Moves `from` to `to`, replacing `to`.  Works across file systems (copy, then delete); on
// failure `to` is left as it was.
Status MoveFileReplacing(const std::string& from, const std::string& to);

// Deletes a file; a file that does not exist is no error.
Status RemoveFileIfPresent(const std::string& path);

bool FileExists(const std::string& path);

}  // namespace lintora::recording

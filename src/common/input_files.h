#pragma once

// The files this process reads from while it writes (see InputFile in file_replace.h).

#include <sys/stat.h>

#include <string>

#include "common/status.h"

namespace lintora {

// An error naming both paths when the file at `path` (whose status is `st`) is an input file of
// this process; Ok otherwise.
Status RefuseInputFile(const std::string& path, const struct stat& st);

}  // namespace lintora

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora {

// Writes an export of `total` words of which `skipped` could not be read.  A complete export
// replaces the file as any writer does.  An incomplete one never takes the place of an existing
// file; without one it is written, so the words that could be read are not lost.  Either way
// an incomplete export is an error that says how many words are missing.
Status WriteExport(const std::string& path, std::string_view bytes, int32_t skipped,
                   int32_t total);

}  // namespace lintora

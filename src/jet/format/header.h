#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/status.h"

namespace lintora::jet {

struct HeaderInfo {
    uint16_t code_page = 0;
    uint32_t database_key = 0;
    uint16_t sort_order = 0;
};

// Checks page 0 of a file of file_size bytes (at least the first kPageSize bytes must be
// given, or fewer when the file is shorter) and decodes its masked region.  Refuses Jet 3,
// .accdb and encoded files.  path only names the file in messages.
Status ParseHeader(const uint8_t* bytes, size_t available, const std::string& path,
                   HeaderInfo* info);

}  // namespace lintora::jet

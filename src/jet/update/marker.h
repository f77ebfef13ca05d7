#pragma once

#include <cstdint>
#include <string>

#include "common/status.h"

namespace lintora::jet {

// Overwrites the byte at offset 1 of an existing file (Jet writes 0x01 there; readers ignore
// it).  Only a file with a Jet 4.0 header is touched: a missing file, a shorter one or any other
// file is an error, and nothing is created, extended or changed.  Flushed before returning.
Status WriteMarkerByte(const std::string& path, uint8_t value);

}  // namespace lintora::jet

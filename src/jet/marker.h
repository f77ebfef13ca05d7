#pragma once

#include <cstdint>
#include <string>

#include "common/status.h"

namespace lintora::jet {

// Overwrites the byte at offset 1 of an existing file (Jet writes 0x01 there; readers ignore
// it).  A missing or shorter file is an error: nothing is created or extended.  Flushed before
// returning.
Status WriteMarkerByte(const std::string& path, uint8_t value);

}  // namespace lintora::jet

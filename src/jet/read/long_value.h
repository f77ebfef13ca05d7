#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/status.h"

namespace lintora::jet {

class PageFile;

// Reads a Memo/OLE value from its field bytes in the row (12-byte header, then inline data or
// a pointer to LVAL rows).  Chains are followed with a step limit, so loops end in an error.
Status ReadLongValue(const PageFile& file, std::span<const uint8_t> field, std::string* out);

// The same without copying when the value lies in one place (inline or one LVAL row): *data
// then points into the page; a chained value is gathered in *scratch and *data points there.
Status ViewLongValue(const PageFile& file, std::span<const uint8_t> field, std::string* scratch,
                     std::span<const uint8_t>* data);

}  // namespace lintora::jet

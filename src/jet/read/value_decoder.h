#pragma once

#include <cstdint>

#include "common/status.h"
#include "jet/database.h"
#include "jet/read/row_layout.h"

namespace lintora::jet {

class PageFile;

// Turns a column's bytes in a row into a Value (following long-value pointers).
Status DecodeField(const PageFile& file, const Column& column, const uint8_t* row,
                   const FieldExtent& field, Value* value);

}  // namespace lintora::jet

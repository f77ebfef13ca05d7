#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora::jet {

struct RowLayout;

// Puts new_value in place of variable value var_index of the row at page[row_start,
// row_end) (its slot is `slot`), moving the rows stored below it and fixing their slot offsets
// (flag bits kept) and the page's free-space word.  `null_bit` is the value's null-mask bit,
// set afterwards.  Works on a copy of the page; fails, leaving the copy unchanged, when the
// page has no room or its slots are not laid out as expected.
Status ReplaceVariableValue(uint8_t* page, uint16_t slot, uint16_t row_start, uint16_t row_end,
                            const RowLayout& layout, uint16_t var_index, uint16_t null_bit,
                            std::string_view new_value);

}  // namespace lintora::jet

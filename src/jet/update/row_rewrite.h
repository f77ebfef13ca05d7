#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace lintora::jet {

struct RowLayout;

// The bytes of the row at row[0, size) with variable value var_index replaced by new_value and
// its null-mask bit `null_bit` set: new offsets, EOD and the rest of the row kept.
std::vector<uint8_t> RowWithValue(const uint8_t* row, size_t size, const RowLayout& layout,
                                  uint16_t var_index, uint16_t null_bit,
                                  std::string_view new_value);

// Free bytes of a data page between its slot table and its lowest row, -1 when the slots are not
// laid out as rows packed from the page end (a slot lies below a later one's row).
long PageFreeSpace(const uint8_t* page);

// Puts `bytes` in place of the row of `slot` (now at page[row_start, row_end)) and gives the slot
// the flag bits `flags`, moving the rows stored below it and fixing their slot offsets (flag
// bits kept) and the page's free-space word.  Works on a copy of the page; fails, leaving the
// copy unchanged, when the page has no room (*no_room set) or its slots are not laid out as
// expected.
Status ResizeRow(uint8_t* page, uint16_t slot, uint16_t row_start, uint16_t row_end,
                 std::span<const uint8_t> bytes, uint16_t flags, bool* no_room);

// Adds `bytes` as a new row in a new slot at the end of the slot table, with the flag bits
// `flags`; *slot receives its number.  Fails, leaving the page unchanged, when the page has no
// room or no free slot number.
Status AddRow(uint8_t* page, std::span<const uint8_t> bytes, uint16_t flags, uint8_t* slot);

}  // namespace lintora::jet

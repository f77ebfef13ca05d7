/*
 * Rebuilds rows and slots inside a data page held in memory; nothing here reads or writes the
 * file. RowWithValue produces the new bytes of one row, and ResizeRow puts them in place of the
 * old row by shifting the rows stored below it. AddRow appends a new row and slot instead. Both
 * rely on the layout that PageFreeSpace checks: slot offsets fall from slot to slot, so the last
 * slot's row is the lowest, and free space is the gap between the slot table and that row.
 */
#include "jet/update/row_rewrite.h"

#include <cstring>

#include "jet/format/byte_io.h"
#include "jet/format/jet_format.h"
#include "jet/read/row_layout.h"

namespace lintora::jet {

std::vector<uint8_t> RowWithValue(const uint8_t* row, size_t size, const RowLayout& layout,
                                  uint16_t var_index, uint16_t null_bit,
                                  std::string_view new_value) {
    const uint16_t value_start = layout.var_offsets[var_index];
    const uint16_t value_end = layout.var_offsets[var_index + 1];
    // delta may be negative: replacing a 10-byte value with a 4-byte one gives -6, and every later
    // offset moves down by 6.
    const long delta = static_cast<long>(new_value.size()) - (value_end - value_start);

    // Bytes before the value, the value, the rest of the variable data, then the offset table
    // with the later entries shifted, m, and the null mask.
    std::vector<uint8_t> rebuilt;
    rebuilt.reserve(size + new_value.size());
    rebuilt.insert(rebuilt.end(), row, row + value_start);
    rebuilt.insert(rebuilt.end(), new_value.begin(), new_value.end());
    rebuilt.insert(rebuilt.end(), row + value_end, row + layout.var_table_offset);
    const size_t table_at = rebuilt.size();
    rebuilt.insert(rebuilt.end(), row + layout.var_table_offset, row + size);
    // The offset table is stored last entry first, so entry i sits 2 * (var_count - i) bytes after
    // table_at. The loop runs through i == var_count so the end-of-data entry shifts too. With
    // var_count 2 and var_index 0, entry 1 is at table_at + 2 and entry 2 is at table_at.
    for (uint16_t i = static_cast<uint16_t>(var_index + 1); i <= layout.var_count; ++i) {
        uint8_t* entry = rebuilt.data() + table_at + 2 * (layout.var_count - i);
        Put16(entry, static_cast<uint16_t>(layout.var_offsets[i] + delta));
    }
    // The null mask is the last null_mask_size bytes; null_bit 10 sets bit 2 of its byte 1.
    uint8_t* mask = rebuilt.data() + rebuilt.size() - layout.null_mask_size;
    mask[null_bit / 8] |= static_cast<uint8_t>(1u << (null_bit % 8));
    return rebuilt;
}

long PageFreeSpace(const uint8_t* page) {
    const uint16_t count = Get16(page + kDataRowCountOffset);
    uint16_t previous = kPageSize;
    for (uint16_t j = 0; j < count; ++j) {
        // Flag bits are masked off so only offsets are compared. A slot whose row lies above the
        // previous slot's row means the page is not packed from its end, and -1 is returned rather
        // than a made-up size.
        const uint16_t off = Get16(page + kDataSlotsOffset + 2 * j) & kSlotOffsetMask;
        if (off > previous) return -1;
        previous = off;
    }
    const long free_space = static_cast<long>(previous) - (kDataSlotsOffset + 2L * count);
    return free_space < 0 ? -1 : free_space;
}

Status ResizeRow(uint8_t* page, uint16_t slot, uint16_t row_start, uint16_t row_end,
                 std::span<const uint8_t> bytes, uint16_t flags, bool* no_room) {
    *no_room = false;
    const long delta = static_cast<long>(bytes.size()) - (row_end - row_start);
    // Slots after ours hold the rows stored below it, in falling address order.  Check that
    // before moving anything.
    const uint16_t count = Get16(page + kDataRowCountOffset);
    // Starting from row_start also requires every later row to lie below ours; slots before ours
    // are not checked.
    uint16_t previous = row_start;
    for (uint16_t j = static_cast<uint16_t>(slot + 1); j < count; ++j) {
        const uint16_t off = Get16(page + kDataSlotsOffset + 2 * j) & kSlotOffsetMask;
        if (off > previous) {
            return Status::NotSupported("page slots are not in falling order; row not rewritten");
        }
        previous = off;
    }
    const uint16_t lowest = previous;
    const long free_space = static_cast<long>(lowest) - (kDataSlotsOffset + 2L * count);
    // A growing row takes its extra bytes from the gap; no slot is added, so only delta has to
    // fit.
    if (delta > free_space) {
        *no_room = true;
        return Status::NotSupported("the page has no room for the longer row (" +
                                    std::to_string(free_space) + " bytes free, " +
                                    std::to_string(delta) + " needed)");
    }

    // Move the rows below ours, then place the new row so that it still ends at row_end.
    const long new_start = static_cast<long>(row_start) - delta;
    // The rows below ours shift before the new row is copied, because a longer row reaches into
    // their space. Example: a row at [3000, 3100) growing to 120 bytes gives delta 20; the rows at
    // [2800, 3000) move to [2780, 2980), and the new row fills [2980, 3100), still ending at
    // row_end.
    std::memmove(page + lowest - delta, page + lowest, row_start - lowest);
    std::memcpy(page + new_start, bytes.data(), bytes.size());
    // Our slot and every later one lose delta from their offset; our slot takes `flags` in place
    // of its old flag bits.
    for (uint16_t j = slot; j < count; ++j) {
        uint8_t* word = page + kDataSlotsOffset + 2 * j;
        const uint16_t w = Get16(word);
        const uint16_t off = static_cast<uint16_t>((w & kSlotOffsetMask) - delta);
        const uint16_t kept = j == slot ? flags : static_cast<uint16_t>(w & ~kSlotOffsetMask);
        Put16(word, static_cast<uint16_t>(kept | off));
    }
    Put16(page + kDataFreeSpaceOffset, static_cast<uint16_t>(free_space - delta));
    // A shrinking row leaves stale bytes in the new free gap; clear them.
    if (delta < 0) std::memset(page + lowest, 0, static_cast<size_t>(-delta));
    return Status::Ok();
}

Status AddRow(uint8_t* page, std::span<const uint8_t> bytes, uint16_t flags, uint8_t* slot) {
    const uint16_t count = Get16(page + kDataRowCountOffset);
    const long free_space = PageFreeSpace(page);
    if (count >= kMaxSlotsPerPage) return Status::NotSupported("the page has no free row slot");
    if (free_space < 0) return Status::NotSupported("page slots are not in falling order");
    // A new row costs its bytes plus one slot entry, and both come out of the same gap.
    if (static_cast<long>(bytes.size() + kDataSlotSize) > free_space) {
        return Status::NotSupported("the page has no room for the row");
    }
    // Adding back the slot table's end turns free_space into the lowest row offset; the new row
    // goes right below it.
    const uint16_t lowest = static_cast<uint16_t>(kDataSlotsOffset + 2 * count + free_space);
    const uint16_t start = static_cast<uint16_t>(lowest - bytes.size());
    std::memcpy(page + start, bytes.data(), bytes.size());
    Put16(page + kDataSlotsOffset + 2 * count, static_cast<uint16_t>(start | flags));
    Put16(page + kDataRowCountOffset, static_cast<uint16_t>(count + 1));
    Put16(page + kDataFreeSpaceOffset,
          static_cast<uint16_t>(free_space - static_cast<long>(bytes.size()) - kDataSlotSize));
    *slot = static_cast<uint8_t>(count);
    return Status::Ok();
}

}  // namespace lintora::jet

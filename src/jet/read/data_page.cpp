/*
 * Finds a row's bytes on a data page. SlotCount reads and checks the slot count, SlotOnPage turns
 * one slot word into a byte range and flag bits, and LocateSlot does both for a page number.
 * ResolveRow starts at a row's home slot and, when that slot holds an overflow pointer, follows it
 * one hop to the slot holding the data.
 */
#include "jet/read/data_page.h"

#include <string>

#include "jet/format/byte_io.h"
#include "jet/format/jet_format.h"
#include "jet/read/page_file.h"

namespace lintora::jet {

Status SlotCount(const PageFile& file, uint32_t page_no, const uint8_t* page, uint16_t* count) {
    if (page[0] != kPageData) {
        return file.Corrupt(page_no,
                            "expected a data page (type 1), found type " + std::to_string(page[0]));
    }
    *count = Get16(page + kDataRowCountOffset);
    // The slot table after the header must fit on the page, as well as stay under the slot limit.
    if (*count > kMaxSlotsPerPage ||
        kDataSlotsOffset + size_t{*count} * kDataSlotSize > kPageSize) {
        return file.Corrupt(page_no, "implausible row count " + std::to_string(*count));
    }
    return Status::Ok();
}

Status SlotOnPage(const PageFile& file, uint32_t page_no, const uint8_t* page, uint16_t count,
                  uint16_t slot, RowSlot* out) {
    if (slot >= count) {
        return file.Corrupt(page_no, "row " + std::to_string(slot) + " does not exist (" +
                                         std::to_string(count) + " rows on the page)");
    }
    const uint16_t word = Get16(page + kDataSlotsOffset + size_t{slot} * kDataSlotSize);
    const uint16_t start = word & kSlotOffsetMask;
    // Rows are packed from the page end downward: slot 0 ends at the page end, and each later slot
    // ends where the previous one starts. With slot 0 at 4000 and slot 1 at 3900, slot 1 spans
    // 3900..4000.
    const uint16_t end =
        slot == 0 ? kPageSize
                  : Get16(page + kDataSlotsOffset + (slot - 1u) * kDataSlotSize) & kSlotOffsetMask;
    const size_t slots_end = kDataSlotsOffset + size_t{count} * kDataSlotSize;
    // A row must lie between the end of the slot table and the page end, and must not start after
    // its own end.
    if (start < slots_end || start > end || end > kPageSize) {
        return file.Corrupt(page_no, "row " + std::to_string(slot) + " has bad bounds " +
                                         std::to_string(start) + ".." + std::to_string(end));
    }
    out->page = page;
    out->start = start;
    out->end = end;
    // Only the two flag bits are kept; the offset bits are already in start.
    out->flags = word & (kSlotDeleted | kSlotOverflow);
    return Status::Ok();
}

Status LocateSlot(const PageFile& file, uint32_t page_no, uint8_t slot, RowSlot* out) {
    const uint8_t* page;
    Status s = file.GetPage(page_no, &page);
    if (!s.ok()) return s;
    uint16_t count;
    s = SlotCount(file, page_no, page, &count);
    if (!s.ok()) return s;
    return SlotOnPage(file, page_no, page, count, slot, out);
}

Status ResolveRow(const PageFile& file, uint32_t page_no, uint8_t slot, RowSlot* out,
                  uint32_t* data_page, uint8_t* data_slot) {
    RowSlot home;
    Status s = LocateSlot(file, page_no, slot, &home);
    if (!s.ok()) return s;
    const std::string where = "row " + std::to_string(slot);
    // 0x8000 alone marks the moved copy of a row, 0xC000 a deleted row: neither is a home slot.
    if (home.flags & kSlotDeleted) {
        return Status::NotFound(file.path() + ": page " + std::to_string(page_no) + ": " + where +
                                " is deleted");
    }
    *data_page = page_no;
    *data_slot = slot;
    // The home slot's first four bytes are the pointer, which PointerPage and PointerSlot split
    // into a page and a slot.
    if (home.flags & kSlotOverflow) {
        if (home.size() < 4)
            return file.Corrupt(page_no, where + ": overflow pointer is cut short");
        const uint32_t pointer = Get32(home.data());
        *data_page = PointerPage(pointer);
        *data_slot = PointerSlot(pointer);
        // The target of a move is a plain row; a second hop would mean a damaged file.
        s = LocateSlot(file, *data_page, *data_slot, out);
        if (!s.ok()) return s;
        // The target is rejected only when it carries the overflow bit without the deleted bit.
        if ((out->flags & kSlotOverflow) && !(out->flags & kSlotDeleted)) {
            return file.Corrupt(page_no, where + ": moved row points to another moved row");
        }
        return Status::Ok();
    }
    *out = home;
    return Status::Ok();
}

}  // namespace lintora::jet

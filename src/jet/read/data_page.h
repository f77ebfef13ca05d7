#pragma once

#include <cstdint>

#include "common/status.h"

namespace lintora::jet {

class PageFile;

// One row slot of a data page: the row's bytes are page[start, end).
struct RowSlot {
    const uint8_t* page = nullptr;
    uint16_t start = 0;
    uint16_t end = 0;
    uint16_t flags = 0;  // kSlotDeleted / kSlotOverflow

    const uint8_t* data() const { return page + start; }
    uint16_t size() const { return static_cast<uint16_t>(end - start); }
};

// Number of slots on a data page, checked against the page size.
Status SlotCount(const PageFile& file, uint32_t page_no, const uint8_t* page, uint16_t* count);

// Slot `slot` of data page `page_no`, bounds-checked.
Status LocateSlot(const PageFile& file, uint32_t page_no, uint8_t slot, RowSlot* out);

// The same on page bytes already in hand (count from SlotCount).
Status SlotOnPage(const PageFile& file, uint32_t page_no, const uint8_t* page, uint16_t count,
                  uint16_t slot, RowSlot* out);

// Follows a home slot to where the row's bytes live: itself, or the target of its overflow
// pointer.  NotFound when the home slot is deleted.
Status ResolveRow(const PageFile& file, uint32_t page_no, uint8_t slot, RowSlot* out,
                  uint32_t* data_page, uint8_t* data_slot);

}  // namespace lintora::jet

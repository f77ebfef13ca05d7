#include "jet/update/row_move.h"

#include <cstring>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "jet/format/byte_io.h"
#include "jet/read/data_page.h"
#include "jet/format/jet_format.h"
#include "jet/read/page_file.h"
#include "jet/update/row_rewrite.h"
#include "jet/read/table_def.h"
#include "jet/read/usage_map.h"

namespace lintora::jet {
namespace {

// The database-wide map of free pages: row 0 of page 1.
constexpr uint32_t kFreePagesMap = (1u << 8) | 0;

// A slot both readers skip: ours takes 0x8000 as "not a home slot", mdbtools takes 0x4000 as
// "deleted".  A moved copy carries it while nothing may list it yet, or any more.
constexpr uint16_t kHiddenCopy = kSlotDeleted | kSlotOverflow;

uint32_t RowPointer(uint32_t page, uint8_t slot) {
    return (page << 8) | slot;
}

// A data page of the table other than `avoid` that can take `row` as a new slot, re-read from
// the disk; 0 when there is none.
Status FindPageWithRoom(PageFile& file, const TableDef& def, uint32_t avoid,
                        std::span<const uint8_t> row, uint32_t* found) {
    *found = 0;
    std::vector<uint32_t> pages;
    LINTORA_RETURN_IF_ERROR(ReadOwnedPages(file, def.owned_pages_map, def.tdef_page, &pages));
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {  // newest pages have most room
        if (*it == avoid) continue;
        const uint8_t* page = file.page(*it);
        const long room = PageFreeSpace(page);
        if (Get16(page + kDataRowCountOffset) >= kMaxSlotsPerPage ||
            room < static_cast<long>(row.size() + kDataSlotSize)) {
            continue;
        }
        LINTORA_RETURN_IF_ERROR(file.ReloadPage(*it));
        if (PageFreeSpace(file.page(*it)) >= static_cast<long>(row.size() + kDataSlotSize)) {
            *found = *it;
            return Status::Ok();
        }
    }
    return Status::Ok();
}

// Sets or clears the bit of `page` in a map that only writers consult; a map that does not
// reach the page, or is damaged, is left as it is.
Status UpdateBookkeepingMap(PageFile& file, uint32_t map_pointer, uint32_t page, bool set) {
    UsageMapBit bit;
    const Status s = FindUsageMapBit(file, map_pointer, page, &bit);
    if (!s.ok()) return s.IsIOError() ? s : Status::Ok();
    return WriteUsageMapBit(file, bit, set);
}

// Adds an empty data page of the table at the end of the file holding `row` as a moved copy,
// and lists it as the table's.  The free-page map stops offering the page first, and the page is
// complete before the table's map names it.
Status AddPageWithRow(PageFile& file, const TableDef& def, std::span<const uint8_t> row,
                      uint32_t* page_no, uint8_t* slot) {
    uint8_t page[kPageSize] = {};
    page[0] = kPageData;
    page[1] = 0x01;
    Put32(page + kDataOwnerOffset, def.tdef_page);
    Put16(page + kDataFreeSpaceOffset, static_cast<uint16_t>(kPageSize - kDataSlotsOffset));
    LINTORA_RETURN_IF_ERROR(AddRow(page, row, kHiddenCopy, slot));
    *page_no = file.page_count();
    UsageMapBit owned;
    Status s = FindUsageMapBit(file, def.owned_pages_map, *page_no, &owned);
    if (s.IsNotSupported()) {
        return Status::NotSupported("the table's usage map cannot take another page (" +
                                    s.message() + ")");
    }
    LINTORA_RETURN_IF_ERROR(s);
    LINTORA_RETURN_IF_ERROR(UpdateBookkeepingMap(file, kFreePagesMap, *page_no, false));
    LINTORA_RETURN_IF_ERROR(file.AppendPage(page));
    LINTORA_RETURN_IF_ERROR(WriteUsageMapBit(file, owned, true));
    if (def.free_space_map != 0) {
        LINTORA_RETURN_IF_ERROR(UpdateBookkeepingMap(file, def.free_space_map, *page_no, true));
    }
    return Status::Ok();
}

}  // namespace

// Gives slot `slot` of `page_no` the flag bits `flags`, re-reading the page first.
Status SetSlotFlags(PageFile& file, uint32_t page_no, uint8_t slot, uint16_t flags) {
    LINTORA_RETURN_IF_ERROR(file.ReloadPage(page_no));
    uint8_t copy[kPageSize];
    std::memcpy(copy, file.page(page_no), kPageSize);
    uint8_t* word = copy + kDataSlotsOffset + size_t{slot} * kDataSlotSize;
    Put16(word, static_cast<uint16_t>((Get16(word) & kSlotOffsetMask) | flags));
    return file.WritePage(page_no, copy);
}

Status MoveRow(PageFile& file, const TableDef& def, RowId home, uint32_t data_page,
               uint8_t data_slot, std::span<const uint8_t> row) {
    if (row.size() + kDataSlotSize > kPageSize - kDataSlotsOffset) {
        return Status::NotSupported("the row is larger than a page");
    }
    // 1. The new copy, hidden from every reader until the home slot points there.
    uint32_t target = 0;
    uint8_t target_slot = 0;
    LINTORA_RETURN_IF_ERROR(FindPageWithRoom(file, def, data_page, row, &target));
    if (target != 0) {
        uint8_t copy[kPageSize];
        std::memcpy(copy, file.page(target), kPageSize);
        LINTORA_RETURN_IF_ERROR(AddRow(copy, row, kHiddenCopy, &target_slot));
        LINTORA_RETURN_IF_ERROR(file.WritePage(target, copy));
    } else {
        LINTORA_RETURN_IF_ERROR(AddPageWithRow(file, def, row, &target, &target_slot));
    }

    // 2. An earlier copy is hidden while the home slot still points to it: our reader follows
    //    the pointer whatever the copy's flags, and no copy is ever shown that nothing points to.
    const bool earlier_copy = data_page != home.page || data_slot != home.slot;
    if (earlier_copy) LINTORA_RETURN_IF_ERROR(SetSlotFlags(file, data_page, data_slot, kHiddenCopy));

    // 3. The home slot becomes a pointer to the new copy: our reader now finds the new row.
    if (target == home.page) LINTORA_RETURN_IF_ERROR(file.ReloadPage(home.page));
    {
        uint8_t copy[kPageSize];
        std::memcpy(copy, file.page(home.page), kPageSize);
        RowSlot slot;
        LINTORA_RETURN_IF_ERROR(LocateSlot(file, home.page, home.slot, &slot));
        uint8_t pointer[4];
        Put32(pointer, RowPointer(target, target_slot));
        bool no_room = false;
        Status s = ResizeRow(copy, home.slot, slot.start, slot.end, pointer, kSlotOverflow,
                             &no_room);
        if (!s.ok()) return file.Corrupt(home.page, "row " + std::to_string(home.slot) + ": " +
                                                        s.message());
        LINTORA_RETURN_IF_ERROR(file.WritePage(home.page, copy));
    }

    // 4. The new copy gets the mark of a moved row, under which mdbtools lists it.
    return SetSlotFlags(file, target, target_slot, kSlotDeleted);
}

Status FinishInterruptedMoves(PageFile& file, const TableDef& def) {
    std::vector<uint32_t> pages;
    LINTORA_RETURN_IF_ERROR(ReadOwnedPages(file, def.owned_pages_map, def.tdef_page, &pages));
    // Where the home slots point, and the slots that look like moved copies.
    std::set<uint32_t> targets;
    std::vector<std::pair<uint32_t, uint8_t>> shown_copies, hidden_copies;
    for (uint32_t page_no : pages) {
        const uint8_t* page = file.page(page_no);
        uint16_t count;
        LINTORA_RETURN_IF_ERROR(SlotCount(file, page_no, page, &count));
        for (uint16_t slot = 0; slot < count; ++slot) {
            const uint16_t flags =
                Get16(page + kDataSlotsOffset + size_t{slot} * kDataSlotSize) & ~kSlotOffsetMask;
            if (flags == kSlotOverflow) {
                RowSlot home;
                LINTORA_RETURN_IF_ERROR(SlotOnPage(file, page_no, page, count, slot, &home));
                if (home.size() >= 4) targets.insert(Get32(home.data()));
            } else if (flags == kSlotDeleted) {
                shown_copies.emplace_back(page_no, static_cast<uint8_t>(slot));
            } else if (flags == kHiddenCopy) {
                hidden_copies.emplace_back(page_no, static_cast<uint8_t>(slot));
            }
        }
    }
    // First hide a copy that nothing points to (left so by earlier versions of this program),
    // then show the copy a home slot points to (a move stopped before step 4): never two at once.
    for (const auto& [page_no, slot] : shown_copies) {
        if (!targets.count(RowPointer(page_no, slot))) {
            LINTORA_RETURN_IF_ERROR(SetSlotFlags(file, page_no, slot, kHiddenCopy));
        }
    }
    for (const auto& [page_no, slot] : hidden_copies) {
        if (targets.count(RowPointer(page_no, slot))) {
            LINTORA_RETURN_IF_ERROR(SetSlotFlags(file, page_no, slot, kSlotDeleted));
        }
    }
    return Status::Ok();
}

}  // namespace lintora::jet

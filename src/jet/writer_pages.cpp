/*
 * Builds the file in memory as a string of kPageSize-byte pages and fills data pages with rows.
 * PageStore only appends zeroed pages and hands out pointers into its buffer; growing the buffer
 * may move it, so a pointer from Page or Row holds only until the next Allocate. RowPacker fills
 * pages for one owner: Add keeps using its current page until a row no longer fits, and every page
 * it opens is recorded for PagesWithRoom.
 */
#include "jet/writer_pages.h"

#include <cstring>

#include "jet/format/jet_format.h"
#include "jet/writer_bytes.h"

namespace lintora::jet::writer {

// Returns the page count before growth, so the first page is number 0.
uint32_t PageStore::Allocate() {
    const uint32_t number = page_count();
    bytes_.resize(bytes_.size() + kPageSize, '\0');
    return number;
}

uint32_t PageStore::page_count() const {
    return static_cast<uint32_t>(bytes_.size() / kPageSize);
}

char* PageStore::Page(uint32_t number) {
    return bytes_.data() + size_t{number} * kPageSize;
}

// The slot word is masked with kSlotOffsetMask so that flag bits do not shift the row offset.
char* PageStore::Row(uint32_t row_pointer) {
    char* page = Page(PointerPage(row_pointer));
    return page + (GetU16(page + kDataSlotsOffset + kDataSlotSize * PointerSlot(row_pointer)) &
                   kSlotOffsetMask);
}

RowPacker::RowPacker(PageStore* store, uint32_t owner) : store_(store), owner_(owner) {}

namespace {

uint16_t SlotCount(const char* page) {
    return GetU16(page + kDataRowCountOffset);
}
uint16_t FreeSpace(const char* page) {
    return GetU16(page + kDataFreeSpaceOffset);
}

void InitDataPage(char* page, uint32_t owner) {
    PutU8(page, kPageData);
    PutU8(page + 1, 0x01);
    PutU16(page + kDataFreeSpaceOffset, kPageSize - kDataSlotsOffset);
    PutU32(page + kDataOwnerOffset, owner);
}

// Room is needed for the row plus the 2-byte slot entry it adds.
bool Fits(const char* page, size_t row_size) {
    return SlotCount(page) < kMaxSlotsPerPage && FreeSpace(page) >= row_size + kDataSlotSize;
}

}  // namespace

void RowPacker::OpenPage() {
    current_ = store_->Allocate();
    has_current_ = true;
    InitDataPage(store_->Page(current_), owner_);
    pages_.push_back(current_);
}

uint32_t RowPacker::PlaceOn(uint32_t number, std::string_view row) {
    char* page = store_->Page(number);
    const uint16_t slots = SlotCount(page);
    const uint16_t free_space = FreeSpace(page);
    // The lowest row start follows from the free-space word: start = 14 + 2*slots + free.
    const size_t row_end = kDataSlotsOffset + kDataSlotSize * slots + free_space;
    const size_t row_start = row_end - row.size();
    std::memcpy(page + row_start, row.data(), row.size());
    PutU16(page + kDataSlotsOffset + kDataSlotSize * slots, static_cast<uint16_t>(row_start));
    PutU16(page + kDataRowCountOffset, static_cast<uint16_t>(slots + 1));
    PutU16(page + kDataFreeSpaceOffset,
           static_cast<uint16_t>(free_space - row.size() - kDataSlotSize));
    return RowPointer(number, static_cast<uint8_t>(slots));
}

uint32_t RowPacker::Add(std::string_view row) {
    if (!has_current_ || !Fits(store_->Page(current_), row.size())) OpenPage();
    return PlaceOn(current_, row);
}

// Restores the previous current page so that later small rows still fill it; if there was none,
// the fresh page stays current.
uint32_t RowPacker::AddOnFreshPage(std::string_view row) {
    const uint32_t keep = current_;
    const bool had_current = has_current_;
    OpenPage();
    const uint32_t pointer = PlaceOn(current_, row);
    if (had_current) current_ = keep;
    return pointer;
}

std::vector<uint32_t> RowPacker::PagesWithRoom() const {
    std::vector<uint32_t> result;
    for (uint32_t number : pages_) {
        const char* page = store_->Page(number);
        // Looser than Fits: any page with more than one slot's bytes free counts.
        if (SlotCount(page) < kMaxSlotsPerPage && FreeSpace(page) > kDataSlotSize) {
            result.push_back(number);
        }
    }
    return result;
}

}  // namespace lintora::jet::writer

/*
 * Reads and edits a table's page usage map, a row that is either inline (a first page number, then
 * a bitmap in the row itself) or by reference (a list of 4-byte bitmap page numbers, entry k
 * covering kUsageBitmapPagesCovered pages from k times that count). ReadOwnedPages walks every set
 * bit through AddBitmapPages, which checks that each named page exists and is a data page of the
 * table, and then sorts and deduplicates the result. FindUsageMapBit re-reads the map from disk
 * and returns the page, byte and mask of one page's bit. WriteUsageMapBit then applies that bit.
 */
#include "jet/read/usage_map.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "jet/format/byte_io.h"
#include "jet/read/data_page.h"
#include "jet/format/jet_format.h"
#include "jet/read/page_file.h"

namespace lintora::jet {

namespace {

// Adds first + i for every set bit i of bitmap.  Each page must be a data page of owner: one that
// is not (zeroed, another kind, another table's) means the map or the page was damaged, and
// skipping it would lose the rows silently.
Status AddBitmapPages(const PageFile& file, uint32_t map_page, const uint8_t* bitmap, size_t size,
                      uint64_t first, uint32_t owner, std::vector<uint32_t>* pages) {
    for (size_t byte = 0; byte < size; ++byte) {
        if (bitmap[byte] == 0) continue;
        for (int bit = 0; bit < 8; ++bit) {
            if (!(bitmap[byte] & (1u << bit))) continue;
            // Bits are read least significant first: with first = 100, byte 2 and bit 3 give page
            // 100 + 16 + 3 = 119. The sum is 64-bit so a large first cannot wrap.
            const uint64_t n = first + byte * 8 + bit;
            // A table's page past the end means the file lost its tail: rows are missing.
            if (n >= file.page_count()) {
                return file.Corrupt(map_page, "usage map names page " + std::to_string(n) +
                                                  ", past the end of the file (truncated?)");
            }
            // n is below page_count() here, so the narrowing cast keeps its value.
            const uint8_t* page = file.page(static_cast<uint32_t>(n));
            if (page[0] != kPageData) {
                return file.Corrupt(static_cast<uint32_t>(n),
                                    "the table's usage map lists it, but it is not a data page "
                                    "(type " + std::to_string(page[0]) + ")");
            }
            // owner is the table's TDEF page number, which every data page of the table stores at
            // kDataOwnerOffset.
            if (Get32(page + kDataOwnerOffset) != owner) {
                return file.Corrupt(static_cast<uint32_t>(n),
                                    "the table's usage map lists it, but it belongs to page " +
                                        std::to_string(Get32(page + kDataOwnerOffset)) +
                                        ", not to the table's definition on page " +
                                        std::to_string(owner));
            }
            // Pages come out in increasing order within one bitmap; ReadOwnedPages sorts across
            // bitmaps.
            pages->push_back(static_cast<uint32_t>(n));
        }
    }
    return Status::Ok();
}

}  // namespace

Status FindUsageMapBit(PageFile& file, uint32_t map_pointer, uint32_t page, UsageMapBit* bit) {
    const uint32_t map_page = PointerPage(map_pointer);
    // Reloaded so the bit is found in the map as it is on disk, not in an older cached copy.
    LINTORA_RETURN_IF_ERROR(file.ReloadPage(map_page));
    RowSlot row;
    LINTORA_RETURN_IF_ERROR(LocateSlot(file, map_page, PointerSlot(map_pointer), &row));
    const std::string reach = "the usage map does not reach page " + std::to_string(page);
    uint32_t index = 0;
    // The inline form needs its type byte and the 4-byte first page (bytes 1 to 4) before the
    // bitmap.
    if (row.size() >= kUsageMapInlineBitmapOffset && row.data()[0] == kUsageMapInline) {
        const uint32_t first = Get32(row.data() + 1);
        // Each bitmap byte covers 8 pages: 16 bitmap bytes reach pages first to first + 127.
        const uint64_t bits = uint64_t{row.size() - kUsageMapInlineBitmapOffset} * 8;
        // page < first is tested first, so page - first never wraps around as an unsigned value.
        if (page < first || page - first >= bits) return Status::NotSupported(reach);
        bit->page = map_page;
        index = page - first;
        // row.start is added because the bit lies in the map's own page, at the row's position in
        // it.
        bit->byte_offset = row.start + kUsageMapInlineBitmapOffset + index / 8;
    } else if (row.size() >= 1 && row.data()[0] == kUsageMapReference) {
        // Page 2 * kUsageBitmapPagesCovered + 5 gives k = 2 here and index 5 below.
        const size_t k = page / kUsageBitmapPagesCovered;
        if (k >= (row.size() - 1u) / 4) return Status::NotSupported(reach);
        const uint32_t bitmap_page = Get32(row.data() + 1 + 4 * k);
        // A zero entry names no bitmap page, so pages in its range cannot be marked.
        if (bitmap_page == 0) return Status::NotSupported(reach);
        LINTORA_RETURN_IF_ERROR(file.ReloadPage(bitmap_page));
        if (file.page(bitmap_page)[0] != kPageUsageBitmap) {
            return file.Corrupt(bitmap_page, "expected a usage bitmap page (type 5), found type " +
                                                 std::to_string(file.page(bitmap_page)[0]));
        }
        bit->page = bitmap_page;
        index = page % kUsageBitmapPagesCovered;
        bit->byte_offset = kUsageBitmapPageDataOffset + index / 8;
    } else {
        return file.Corrupt(map_page, "unknown usage map type");
    }
    // Index 13 gives byte offset 1 and mask 1 << 5, the same bit order AddBitmapPages reads.
    bit->mask = static_cast<uint8_t>(1u << (index % 8));
    return Status::Ok();
}

Status WriteUsageMapBit(PageFile& file, const UsageMapBit& bit, bool set) {
    uint8_t copy[kPageSize];
    // The bit is changed in a copy, so the file's page changes only through WritePage.
    std::memcpy(copy, file.page(bit.page), kPageSize);
    uint8_t& byte = copy[bit.byte_offset];
    const uint8_t before = byte;
    byte = set ? static_cast<uint8_t>(byte | bit.mask) : static_cast<uint8_t>(byte & ~bit.mask);
    // An unchanged byte causes no write.
    if (byte == before) return Status::Ok();
    return file.WritePage(bit.page, copy);
}

Status ReadOwnedPages(const PageFile& file, uint32_t map_pointer, uint32_t owner,
                      std::vector<uint32_t>* pages) {
    // Cleared so pages left over from an earlier use of the vector never mix into the result.
    pages->clear();
    RowSlot row;
    Status s = LocateSlot(file, PointerPage(map_pointer), PointerSlot(map_pointer), &row);
    if (!s.ok()) return s;
    const uint32_t map_page = PointerPage(map_pointer);
    if (row.size() < 1) return file.Corrupt(map_page, "usage map row is empty");
    const uint8_t* map = row.data();
    if (map[0] == kUsageMapInline) {
        if (row.size() < kUsageMapInlineBitmapOffset) {
            return file.Corrupt(map_page, "usage map row is cut short");
        }
        s = AddBitmapPages(file, map_page, map + kUsageMapInlineBitmapOffset,
                           row.size() - kUsageMapInlineBitmapOffset, Get32(map + 1), owner, pages);
        if (!s.ok()) return s;
    } else if (map[0] == kUsageMapReference) {
        // Trailing bytes too few for a whole 4-byte entry are ignored.
        const size_t refs = (row.size() - 1) / 4;
        for (size_t k = 0; k < refs; ++k) {
            const uint32_t bitmap_page = Get32(map + 1 + 4 * k);
            // A zero entry has no bitmap page and adds no pages; this reader skips it rather than
            // failing.
            if (bitmap_page == 0) continue;
            const uint8_t* page;
            s = file.GetPage(bitmap_page, &page);
            // A failed GetPage is reported on the map's page, since the map named a page the file
            // lacks.
            if (!s.ok()) {
                return file.Corrupt(map_page, "usage map names bitmap page " +
                                                  std::to_string(bitmap_page) +
                                                  ", past the end of the file");
            }
            if (page[0] != kPageUsageBitmap) {
                return file.Corrupt(
                    bitmap_page,
                    "expected a usage bitmap page (type 5), found type " + std::to_string(page[0]));
            }
            s = AddBitmapPages(file, bitmap_page, page + kUsageBitmapPageDataOffset,
                               kPageSize - kUsageBitmapPageDataOffset,
                               uint64_t{k} * kUsageBitmapPagesCovered, owner, pages);
            if (!s.ok()) return s;
        }
    } else {
        return file.Corrupt(map_page, "unknown usage map type " + std::to_string(map[0]));
    }
    // Sorting and removing duplicates gives the increasing, duplicate-free list that callers scan
    // in physical order.
    std::sort(pages->begin(), pages->end());
    pages->erase(std::unique(pages->begin(), pages->end()), pages->end());
    return Status::Ok();
}

}  // namespace lintora::jet

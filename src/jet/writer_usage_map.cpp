/*
 * Builds usage-map rows that mark a set of pages, either inline in the row or through referenced
 * bitmap pages. BitmapPagesNeeded decides how many bitmap pages a page set needs. FillUsageMap,
 * given that many bitmap page numbers, clears the row and sets one bit per page in whichever form
 * applies.
 */
#include "jet/writer_usage_map.h"

#include <algorithm>
#include <cstring>

#include "jet/format/jet_format.h"
#include "jet/writer_bytes.h"

namespace lintora::jet::writer {

namespace {

// Bit n is bit n%8 of byte n/8, so page 10 sets bit 2 of byte 1.
void SetBit(char* bitmap, uint32_t bit) {
    bitmap[bit / 8] = static_cast<char>(bitmap[bit / 8] | (1 << (bit % 8)));
}

}  // namespace

uint32_t BitmapPagesNeeded(const std::vector<uint32_t>& pages) {
    if (pages.empty()) return 0;
    const uint32_t highest = *std::max_element(pages.begin(), pages.end());
    if (highest < kInlineMapPagesCovered) return 0;
    // This is the bitmap index of the highest page plus one; every lower page falls in one of
    // these bitmaps too.
    return highest / kUsageBitmapPagesCovered + 1;
}

void FillUsageMap(PageStore* store, uint32_t row_pointer, const std::vector<uint32_t>& pages,
                  const std::vector<uint32_t>& bitmap_pages) {
    char* row = store->Row(row_pointer);
    std::memset(row, 0, kUsageMapRowSize);
    if (bitmap_pages.empty()) {
        PutU8(row, kUsageMapInline);
        PutU32(row + 1, 0);  // first page covered
        for (uint32_t page : pages) SetBit(row + kUsageMapInlineBitmapOffset, page);
        return;
    }
    PutU8(row, kUsageMapReference);
    for (size_t k = 0; k < bitmap_pages.size(); ++k) {
        PutU32(row + 1 + 4 * k, bitmap_pages[k]);
        char* bitmap_page = store->Page(bitmap_pages[k]);
        PutU8(bitmap_page, kPageUsageBitmap);
        PutU8(bitmap_page + 1, 0x01);
    }
    for (uint32_t page : pages) {
        // Each bitmap page covers a consecutive block of kUsageBitmapPagesCovered pages, so the
        // quotient picks the bitmap and the remainder picks the bit.
        const uint32_t k = page / kUsageBitmapPagesCovered;
        SetBit(store->Page(bitmap_pages[k]) + kUsageBitmapPageDataOffset,
               page % kUsageBitmapPagesCovered);
    }
}

}  // namespace lintora::jet::writer

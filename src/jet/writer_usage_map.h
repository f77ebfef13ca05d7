#pragma once

// Usage maps: the 69-byte rows that tell which pages belong to a table, an index or a long-value
// column (and, on page 1, which pages are free).

#include <cstdint>
#include <vector>

#include "jet/writer_pages.h"

namespace lintora::jet::writer {

// Bitmap pages (type 0x05) a map of these pages needs: none when every page is below 512 and
// an inline map covers them, else one per 32736 pages up to the highest one.
uint32_t BitmapPagesNeeded(const std::vector<uint32_t>& pages);

// Fills a reserved usage-map row.  Without bitmap pages: type 0 starting at page 0.  With them:
// type 1, and the bitmap pages are written too.  The caller sizes bitmap_pages with
// BitmapPagesNeeded.
void FillUsageMap(PageStore* store, uint32_t row_pointer, const std::vector<uint32_t>& pages,
                  const std::vector<uint32_t>& bitmap_pages);

}  // namespace lintora::jet::writer

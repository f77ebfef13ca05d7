#pragma once

#include <cstdint>
#include <vector>

#include "common/status.h"

namespace lintora::jet {

class PageFile;

// The data pages a table owns, in increasing page order: every page whose bit is set in the
// usage map at map_pointer (inline or by reference).  A listed page that is not a data page of
// owner is damage: a Corruption error naming that page.
Status ReadOwnedPages(const PageFile& file, uint32_t map_pointer, uint32_t owner,
                      std::vector<uint32_t>* pages);

// Where the bit of one page lies in a usage map.
struct UsageMapBit {
    uint32_t page = 0;       // the page that holds the bit: the map's own or a bitmap page
    size_t byte_offset = 0;  // in that page
    uint8_t mask = 0;
};

// Finds the bit of `page` in the usage map at map_pointer, reading the map from the disk again.
// NotSupported when the map does not reach that page.
Status FindUsageMapBit(PageFile& file, uint32_t map_pointer, uint32_t page, UsageMapBit* bit);
// Sets or clears that bit and writes its page, flushed (nothing when it already has the value).
Status WriteUsageMapBit(PageFile& file, const UsageMapBit& bit, bool set);

}  // namespace lintora::jet

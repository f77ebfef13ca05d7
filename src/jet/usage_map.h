#pragma once

#include <cstdint>
#include <vector>

#include "common/status.h"

namespace lintora::jet {

class PageFile;

// The data pages a table owns, in increasing page order: every page whose bit is set in the
// usage map at map_pointer (inline or by reference) and that really is a data page of owner.
Status ReadOwnedPages(const PageFile& file, uint32_t map_pointer, uint32_t owner,
                      std::vector<uint32_t>* pages);

}  // namespace lintora::jet

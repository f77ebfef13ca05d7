#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"

namespace lintora::jet {

class PageFile;

struct CatalogEntry {
    std::string name;  // UTF-8
    uint32_t tdef_page = 0;
    bool system = false;
};

// The tables listed in MSysObjects (whose definition sits at page 2), in catalog order.
Status ReadCatalog(const PageFile& file, std::vector<CatalogEntry>* tables);

// ASCII letters compared without case; other bytes exactly.
bool SameNameIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace lintora::jet

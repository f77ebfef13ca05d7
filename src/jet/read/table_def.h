#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"
#include "jet/database.h"

namespace lintora::jet {

class PageFile;

// A table's definition, assembled from its TDEF page chain.
struct TableDef {
    std::string name;
    uint32_t tdef_page = 0;
    uint32_t row_count = 0;
    uint16_t max_columns = 0;  // includes deleted columns
    uint16_t var_columns = 0;
    uint32_t owned_pages_map = 0;  // row pointer to the usage map of the table's data pages
    uint32_t free_space_map = 0;   // row pointer to the map of its pages with free space
    std::vector<Column> columns;   // in column-number order
    // Positions in columns of the fixed columns, in column-number order.
    std::vector<uint16_t> fixed_columns;
};

Status ReadTableDef(const PageFile& file, uint32_t tdef_page, TableDef* def);

}  // namespace lintora::jet

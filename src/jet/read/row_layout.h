#pragma once

#include <cstdint>
#include <vector>

#include "common/status.h"

namespace lintora::jet {

struct TableDef;

// Where one column's value sits inside a row.
struct FieldExtent {
    bool present = false;  // false: NULL (for Boolean: the value false)
    uint16_t offset = 0;   // from the row start
    uint16_t size = 0;
};

// The parts of a Jet 4 row (offsets from the row start):
//   column count | fixed area | variable values | EOD | offsets (last first) | m | null mask
struct RowLayout {
    uint16_t column_count = 0;  // n, as stored in the row
    uint16_t var_count = 0;     // m
    uint16_t null_mask_offset = 0;
    uint16_t null_mask_size = 0;
    uint16_t var_table_offset = 0;      // first byte of the offset table (the last entry)
    std::vector<uint16_t> var_offsets;  // m + 1 entries, in variable-index order; [m] = EOD
};

// Reads the row's frame and each column's extent (one per def.columns entry).  Fails with a
// message (no page context) when offsets point outside the row.
Status CrackRow(const uint8_t* row, uint16_t size, const TableDef& def, RowLayout* layout,
                std::vector<FieldExtent>* fields);

}  // namespace lintora::jet

#pragma once

// Packs one row in the Jet 4 layout: column count, fixed area, variable values, the offset
// table (last column first) and the null mask.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lintora::jet::writer {

struct RowColumn {
    uint16_t number = 0;  // selects the null-mask bit
    bool fixed = false;
    bool boolean = false;       // stored as its mask bit only
    uint16_t fixed_offset = 0;  // fixed columns: place inside the fixed area
    uint16_t fixed_size = 0;    // fixed columns: bytes
    uint16_t var_index = 0;     // variable columns: entry in the offset table
};

struct RowLayout {
    std::vector<RowColumn> columns;
    uint16_t column_count = 0;  // n: highest column number + 1
    uint16_t fixed_area = 0;    // bytes
    uint16_t var_count = 0;     // m
};

// Derives the counts of a layout from its columns.
RowLayout MakeRowLayout(std::vector<RowColumn> columns);

// values[i] belongs to layout.columns[i]: nullopt is NULL; a fixed value must have exactly
// fixed_size bytes; a Boolean is true when it holds any value (its bytes are ignored).
std::string EncodeRow(const RowLayout& layout,
                      const std::vector<std::optional<std::string>>& values);

// Size EncodeRow would produce, from the byte lengths of the variable values.
size_t EncodedRowSize(const RowLayout& layout, size_t variable_bytes);

}  // namespace lintora::jet::writer

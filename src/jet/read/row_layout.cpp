/*
 * Splits a Jet 4 row into its frame and one byte range per column. CrackRow reads the stored
 * column count and null mask from the row's two ends, and reads the variable-offset table when the
 * table has variable columns. It then walks the definition's columns in order, giving fixed ones
 * their place in the fixed area and variable ones the span between two offsets.
 */
#include "jet/read/row_layout.h"

#include <string>

#include "jet/format/byte_io.h"
#include "jet/format/jet_format.h"
#include "jet/read/table_def.h"

namespace lintora::jet {

Status CrackRow(const uint8_t* row, uint16_t size, const TableDef& def, RowLayout* layout,
                std::vector<FieldExtent>* fields) {
    if (size < 2)
        return Status::Corruption("row of " + std::to_string(size) + " bytes is too short");
    const uint16_t n = Get16(row);
    // One mask bit per column, rounded up: 10 columns need 2 bytes, at the row's end.
    const uint16_t mask_size = static_cast<uint16_t>((n + 7) / 8);
    if (size_t{2} + mask_size > size) {
        return Status::Corruption("row claims " + std::to_string(n) +
                                  " columns, more than fit in " + std::to_string(size) + " bytes");
    }
    layout->column_count = n;
    layout->null_mask_size = mask_size;
    layout->null_mask_offset = static_cast<uint16_t>(size - mask_size);
    layout->var_count = 0;
    layout->var_offsets.clear();
    const uint16_t fixed_end_limit = layout->null_mask_offset;

    uint16_t data_end = layout->null_mask_offset;
    if (def.var_columns > 0) {
        if (layout->null_mask_offset < 4)
            return Status::Corruption("row has no room for its offset table");
        // The variable count sits just before the null mask, with m + 1 offsets before it; for m =
        // 3 the table takes 2 + 8 = 10 bytes.
        const uint16_t m = Get16(row + layout->null_mask_offset - 2);
        const size_t table_bytes = 2 + 2 * (size_t{m} + 1);
        // The extra 2 keeps room for the column count at the row's start.
        if (table_bytes + 2 > layout->null_mask_offset) {
            return Status::Corruption("row's variable-offset table (" + std::to_string(m) +
                                      " entries) does not fit in the row");
        }
        layout->var_count = m;
        layout->var_table_offset = static_cast<uint16_t>(layout->null_mask_offset - table_bytes);
        data_end = layout->var_table_offset;
        layout->var_offsets.resize(m + 1);
        for (uint16_t i = 0; i <= m; ++i) {
            const uint16_t off = Get16(row + layout->null_mask_offset - 4 - 2 * i);
            // Each offset must lie past the column count, not beyond the variable data, and not
            // below the previous one, so every span computed later has a non-negative size.
            if (off > data_end || off < 2 || (i > 0 && off < layout->var_offsets[i - 1])) {
                return Status::Corruption("row's variable offset " + std::to_string(i) + " (" +
                                          std::to_string(off) + ") is out of order or range");
            }
            layout->var_offsets[i] = off;
        }
    }

    const uint8_t* mask = row + layout->null_mask_offset;
    auto has_value = [&](uint16_t number) {
        // A set bit means the column has a value; a column number at or past the row's own count
        // reads as absent.
        return number < n && (mask[number / 8] & (1u << (number % 8))) != 0;
    };

    fields->resize(def.columns.size());
    // Only the first n - m fixed columns, in definition order, are stored in this row; later ones
    // read as NULL.
    const int fixed_in_row = static_cast<int>(n) - static_cast<int>(layout->var_count);
    int fixed_seen = 0;
    for (size_t i = 0; i < def.columns.size(); ++i) {
        const Column& c = def.columns[i];
        FieldExtent& f = (*fields)[i];
        f = FieldExtent{};
        if (c.fixed()) {
            const bool in_row = fixed_seen < fixed_in_row;
            ++fixed_seen;
            if (!in_row || !has_value(c.number)) continue;
            if (c.type == kTypeBoolean) {  // the mask bit is the value; no bytes
                f.present = true;
                continue;
            }
            // Fixed offsets count from after the two-byte column count.
            const size_t start = 2 + size_t{c.fixed_offset};
            if (start + c.size > fixed_end_limit) {
                return Status::Corruption("column \"" + c.name + "\" runs past the row's end");
            }
            f.present = true;
            f.offset = static_cast<uint16_t>(start);
            f.size = c.size;
        } else if (c.type == kTypeBoolean) {
            // A Boolean outside the fixed area also keeps its value only in the mask.
            f.present = has_value(c.number);
        } else {
            // A variable index outside the row's offset table reads as NULL.
            if (c.var_index >= layout->var_count || !has_value(c.number)) continue;
            f.present = true;
            f.offset = layout->var_offsets[c.var_index];
            f.size = static_cast<uint16_t>(layout->var_offsets[c.var_index + 1] - f.offset);
        }
    }
    return Status::Ok();
}

}  // namespace lintora::jet

/*
 * Builds the bytes of a Jet 4 row from a RowLayout and one optional byte string per column.
 * MakeRowLayout derives the column count, the fixed-area size and the variable count. EncodeRow
 * writes the count, the fixed values, the variable values in var_index order, the offset table,
 * the variable count and finally the null mask. EncodedRowSize gives that length without building
 * the row.
 */
#include "jet/writer_row.h"

#include <algorithm>
#include <cstring>

#include "jet/writer_bytes.h"

namespace lintora::jet::writer {

RowLayout MakeRowLayout(std::vector<RowColumn> columns) {
    RowLayout layout;
    for (const RowColumn& c : columns) {
        // Counts come from the highest number, offset and index, not from how many columns are
        // listed.
        layout.column_count = std::max<uint16_t>(layout.column_count, c.number + 1);
        if (c.fixed && !c.boolean) {
            layout.fixed_area =
                std::max<uint16_t>(layout.fixed_area, c.fixed_offset + c.fixed_size);
        }
        if (!c.fixed) layout.var_count = std::max<uint16_t>(layout.var_count, c.var_index + 1);
    }
    layout.columns = std::move(columns);
    return layout;
}

namespace {

size_t NullMaskSize(const RowLayout& layout) {
    return (layout.column_count + 7) / 8;
}

}  // namespace

size_t EncodedRowSize(const RowLayout& layout, size_t variable_bytes) {
    size_t size = 2 + layout.fixed_area + NullMaskSize(layout);
    // The offset table takes var_count + 1 words, plus one word for the count. One Long, two
    // variable columns holding 10 bytes and three columns in all give 2 + 4 + 1 + 10 + 2 + 4 + 2 =
    // 25.
    if (layout.var_count > 0) size += variable_bytes + 2 + 2 * layout.var_count + 2;
    return size;
}

std::string EncodeRow(const RowLayout& layout,
                      const std::vector<std::optional<std::string>>& values) {
    std::string row(2 + layout.fixed_area, '\0');
    PutU16(row.data(), layout.column_count);
    std::string mask(NullMaskSize(layout), '\0');
    std::vector<std::optional<const std::string*>> variable(layout.var_count);

    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const RowColumn& c = layout.columns[i];
        const std::optional<std::string>& v = values[i];
        if (!v) continue;
        // A set bit marks a present value.
        mask[c.number / 8] = static_cast<char>(mask[c.number / 8] | (1 << (c.number % 8)));
        if (c.boolean) continue;
        if (c.fixed) {
            std::memcpy(row.data() + 2 + c.fixed_offset, v->data(),
                        std::min<size_t>(v->size(), c.fixed_size));
        } else {
            variable[c.var_index] = &*v;
        }
    }
    if (layout.var_count > 0) {
        std::vector<uint16_t> offsets(layout.var_count + 1);
        // A NULL variable column gets the same offset as the next one, so it reads as zero bytes.
        for (size_t k = 0; k < variable.size(); ++k) {
            offsets[k] = static_cast<uint16_t>(row.size());
            if (variable[k]) row += **variable[k];
        }
        offsets[layout.var_count] = static_cast<uint16_t>(row.size());  // EOD
        for (size_t k = offsets.size(); k-- > 0;) AppendU16(&row, offsets[k]);
        AppendU16(&row, layout.var_count);
    }
    return row + mask;
}

}  // namespace lintora::jet::writer

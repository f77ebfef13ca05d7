#pragma once

// Checks what the caller asks to store and turns it into column descriptors and stored bytes.

#include <optional>
#include <string>
#include <vector>

#include "common/status.h"
#include "jet/create/jet_writer.h"
#include "jet/writer_row.h"
#include "jet/writer_tdef.h"

namespace lintora::jet::writer {

struct UserTable {
    std::u16string name;
    std::vector<TdefColumn> columns;  // descriptor order = column order
    RowLayout layout;
};

// Validates names and sizes and lays the columns out as Access does: numbers 0..n-1, Long
// columns at fixed offsets 0, 4, ..., Text and Memo in the variable table in column order.
Status PrepareTable(const TableSchema& schema, UserTable* table);

// A row's values in stored form, one per column: Long as 4 bytes, Text as stored text, Memo as
// its UTF-16LE data (placed in or out of the row later).
using EncodedCells = std::vector<std::optional<std::string>>;

// row_number (0-based) only names the row in error messages.
Status EncodeUserRow(const TableSchema& schema, const WriterRow& row, size_t row_number,
                     EncodedCells* cells);

}  // namespace lintora::jet::writer

/*
 * Checks a caller's table schema and row values and turns them into Jet column descriptors and
 * stored cell bytes. PrepareTable runs first on a TableSchema: it checks the table and column
 * names, numbers the columns, hands out fixed offsets and variable-table indexes, and derives the
 * row layout. EncodeUserRow then checks each row against that same schema and fills one optional
 * byte string per column, leaving Memo data for the caller to place in or out of the row. Each
 * function stops at the first problem and returns it as an InvalidArgument status.
 */
#include "jet/writer_input.h"

#include <set>

#include "jet/format/jet_format.h"
#include "jet/format/text_codec.h"
#include "jet/writer_bytes.h"
#include "jet/writer_text.h"

namespace lintora::jet::writer {

namespace {

// Jet's own limits on object names.
constexpr size_t kMaxNameLength = 64;
constexpr size_t kMaxColumns = 255;
// Counted in characters; the descriptor stores twice this as its byte size, so 255 becomes 510.
constexpr int kMaxTextSize = 255;

// Converts into *name before the checks run, so a caller gets the UTF-16 form of every name that
// passes.
Status CheckName(const std::string& utf8, const std::string& what, std::u16string* name) {
    if (utf8.empty()) return Status::InvalidArgument(what + " has an empty name");
    Status s = Utf8ToUtf16(utf8, name);
    if (!s.ok()) return Status::InvalidArgument(what + " name: " + s.message());
    // Counts UTF-16 code units, so a character outside the Basic Multilingual Plane uses two of
    // the 64.
    if (name->size() > kMaxNameLength) {
        return Status::InvalidArgument(what + " name \"" + utf8 +
                                       "\" is longer than 64 characters");
    }
    // Characters that the query language and Jet refuse in names.
    for (char16_t c : *name) {
        if (c < 0x20 || c == u'.' || c == u'!' || c == u'`' || c == u'[' || c == u']') {
            return Status::InvalidArgument(what + " name \"" + utf8 +
                                           "\" contains a character not allowed in names");
        }
    }
    // Only a leading space is refused; spaces inside a name or at its end pass.
    if ((*name)[0] == u' ') {
        return Status::InvalidArgument(what + " name \"" + utf8 + "\" starts with a space");
    }
    return Status::Ok();
}

// Names are compared without regard to ASCII case, as readers look them up.
std::u16string FoldCase(std::u16string name) {
    // Only ASCII letters are folded, so names that differ only in the case of other letters count
    // as distinct.
    for (char16_t& c : name) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return name;
}

// Shows the 0-based row_number as 1-based: row_number 0 and column "Qty" give row 1, column "Qty".
std::string Where(size_t row_number, const ColumnSchema& column) {
    return "row " + std::to_string(row_number + 1) + ", column \"" + column.name + "\"";
}

}  // namespace

Status PrepareTable(const TableSchema& schema, UserTable* table) {
    Status s = CheckName(schema.name, "table", &table->name);
    if (!s.ok()) return s;
    if (schema.columns.empty() || schema.columns.size() > kMaxColumns) {
        return Status::InvalidArgument("table \"" + schema.name + "\" must have 1 to 255 columns");
    }
    table->columns.clear();
    // Holds case-folded names, so "Qty" after "QTY" is reported as a duplicate.
    std::set<std::u16string> seen;
    // Running positions for the layout. For columns Long, Text, Long, the Longs get fixed offsets
    // 0 and 4, the Text gets var_index 0, and the second Long records var_index 1.
    uint16_t fixed_offset = 0;
    uint16_t var_index = 0;
    for (size_t i = 0; i < schema.columns.size(); ++i) {
        const ColumnSchema& spec_column = schema.columns[i];
        TdefColumn c;
        s = CheckName(spec_column.name, "column " + std::to_string(i + 1), &c.name);
        if (!s.ok()) return s;
        if (!seen.insert(FoldCase(c.name)).second) {
            return Status::InvalidArgument("column name \"" + spec_column.name +
                                           "\" appears twice");
        }
        // The column number is the column's position in the schema, so numbers run 0..n-1 without
        // gaps.
        c.number = static_cast<uint16_t>(i);
        c.sort_order = kSortOrderGeneral;
        switch (spec_column.kind) {
            case ColumnKind::kLong:
                c.type = kTypeLong;
                c.flags = kColFlagFixed | kColFlagNullable;
                c.fixed_offset = fixed_offset;
                c.var_index = var_index;  // variable columns before it, as Jet records
                c.size = 4;
                fixed_offset += 4;
                break;
            case ColumnKind::kText:
                if (spec_column.text_size < 1 || spec_column.text_size > kMaxTextSize) {
                    return Status::InvalidArgument("column \"" + spec_column.name +
                                                   "\": Text size must be 1 to 255");
                }
                c.type = kTypeText;
                c.flags = kColFlagNullable;
                // Set together with the compressed encoding that EncodeUserRow asks EncodeText
                // for.
                c.compression = 0x01;
                c.var_index = var_index++;
                c.size = static_cast<uint16_t>(2 * spec_column.text_size);
                break;
            case ColumnKind::kMemo:
                // Memo keeps size 0 and, like Text, takes the next variable-table index.
                c.type = kTypeMemo;
                c.flags = kColFlagNullable;
                c.var_index = var_index++;
                break;
        }
        table->columns.push_back(std::move(c));
    }
    table->layout = RowLayoutFor(table->columns);
    return Status::Ok();
}

// schema must be the one given to PrepareTable; cells[i] lines up with schema.columns[i] and with
// the prepared descriptors.
Status EncodeUserRow(const TableSchema& schema, const WriterRow& row, size_t row_number,
                     EncodedCells* cells) {
    if (row.size() != schema.columns.size()) {
        return Status::InvalidArgument("row " + std::to_string(row_number + 1) + " has " +
                                       std::to_string(row.size()) + " values; the table has " +
                                       std::to_string(schema.columns.size()) + " columns");
    }
    // Every cell starts as NULL, so a value missing from the row stays NULL.
    cells->assign(row.size(), std::nullopt);
    std::u16string text;
    for (size_t i = 0; i < row.size(); ++i) {
        const ColumnSchema& column = schema.columns[i];
        if (!row[i]) continue;
        if (column.kind == ColumnKind::kLong) {
            // The value's variant must already hold an int32_t; text given for a Long column is
            // refused, not parsed.
            const int32_t* value = std::get_if<int32_t>(&*row[i]);
            if (!value)
                return Status::InvalidArgument(Where(row_number, column) + ": needs a number");
            std::string bytes(4, '\0');
            // The cast keeps the bit pattern, so -1 is stored as 0xFFFFFFFF.
            PutU32(bytes.data(), static_cast<uint32_t>(*value));
            (*cells)[i] = std::move(bytes);
            continue;
        }
        const std::string* utf8 = std::get_if<std::string>(&*row[i]);
        if (!utf8) return Status::InvalidArgument(Where(row_number, column) + ": needs text");
        // Converted for both Text and Memo; the UTF-16 length drives the size checks below.
        Status s = Utf8ToUtf16(*utf8, &text);
        if (!s.ok()) return Status::InvalidArgument(Where(row_number, column) + ": " + s.message());
        if (column.kind == ColumnKind::kText) {
            if (text.size() > static_cast<size_t>(column.text_size)) {
                return Status::InvalidArgument(
                    Where(row_number, column) + ": " + std::to_string(text.size()) +
                    " characters, more than the column's " + std::to_string(column.text_size));
            }
            // Compressed (with mode switches for mixed text) whenever that is shorter.
            std::string stored;
            // Encodes from the UTF-8 input; the UTF-16 copy only served the length check.
            s = EncodeText(*utf8, true, &stored);
            if (!s.ok())
                return Status::InvalidArgument(Where(row_number, column) + ": " + s.message());
            (*cells)[i] = std::move(stored);
        } else {
            // The byte length must fit the length field of a long-value header, which keeps only
            // the bits of kLongValueLengthMask.
            if (text.size() * 2 > kLongValueLengthMask) {
                return Status::InvalidArgument(Where(row_number, column) +
                                               ": memo longer than 1 GB");
            }
            (*cells)[i] = Utf16LeBytes(text);
        }
    }
    return Status::Ok();
}

}  // namespace lintora::jet::writer

/*
 * Turns a table into CSV text. WriteTableCsv writes a header of column names, then has Table::Scan
 * hand each row to AppendCsvRow, which joins one field per table column with commas. AppendField
 * picks quoting and hex encoding by the value's type code, and a reused scratch string holds text
 * that must be transformed before it is appended.
 */
#include "jet/read/csv_export.h"

#include "jet/format/jet_format.h"

namespace lintora::jet {

namespace {

bool IsQuoted(uint8_t type) {
    return type == kTypeText || type == kTypeMemo || type == kTypeOle || type == kTypeDateTime ||
           type == kTypeBinary || type == kTypeGuid;
}

void AppendHex(std::string_view bytes, std::string* out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (unsigned char c : bytes) {
        // Two upper-case digits per byte, high nibble first: 0x3A gives "3A".
        out->push_back(kDigits[c >> 4]);
        out->push_back(kDigits[c & 0xF]);
    }
}

void AppendQuoted(std::string_view text, std::string* out) {
    out->push_back('"');
    for (char c : text) {
        // An inner quote is doubled, so a"b is written as "a""b".
        if (c == '"') out->push_back('"');
        out->push_back(c);
    }
    out->push_back('"');
}

// The exporter passes values through C strings: text ends at a NUL character, Binary at its
// first zero byte, and a value that comes out empty is printed like NULL.
std::string_view UpToNul(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

void AppendField(const Value& v, std::string* scratch, std::string* out) {
    // NULL adds nothing, which leaves an empty unquoted field between the commas.
    if (v.is_null()) return;
    const uint8_t type = v.type();
    switch (type) {
        case kTypeText:
        case kTypeMemo: {
            const std::string_view text = UpToNul(v.text());
            if (!text.empty()) AppendQuoted(text, out);
            return;
        }
        case kTypeBinary: {
            const std::string_view bytes = UpToNul(v.bytes());
            if (bytes.empty()) return;
            out->push_back('"');
            AppendHex(bytes, out);
            out->push_back('"');
            return;
        }
        // OLE bytes are not cut at a zero byte, and an empty OLE value still prints as "".
        case kTypeOle:
            out->push_back('"');
            AppendHex(v.bytes(), out);
            out->push_back('"');
            return;
        case kTypeGuid:
            // The hex is of the GUID's text form, not of its stored bytes.
            scratch->clear();
            v.AppendText(scratch);
            out->push_back('"');
            AppendHex(*scratch, out);
            out->push_back('"');
            return;
        default:
            // Text, memo, binary, OLE and GUID are handled above, so only DateTime takes the
            // quoted branch here.
            if (IsQuoted(type)) {
                scratch->clear();
                v.AppendText(scratch);
                AppendQuoted(*scratch, out);
            } else {
                v.AppendText(out);
            }
    }
}

}  // namespace

void AppendCsvRow(const Table& table, const Row& row, std::string* line) {
    std::string scratch;
    for (size_t i = 0; i < table.columns().size(); ++i) {
        if (i > 0) line->push_back(',');
        // A row holding fewer values than the table has columns gets empty fields for the rest, so
        // every line has one comma fewer than there are columns.
        if (i < row.values.size()) AppendField(row.values[i], &scratch, line);
    }
}

Status WriteTableCsv(const Table& table, std::ostream& out) {
    std::string buffer;
    for (size_t i = 0; i < table.columns().size(); ++i) {
        if (i > 0) buffer.push_back(',');
        buffer += table.columns()[i].name;
    }
    buffer.push_back('\n');
    Status s = table.Scan([&](const Row& row) {
        AppendCsvRow(table, row, &buffer);
        buffer.push_back('\n');
        // Output goes out in chunks once the buffer passes 65536 bytes, not once per row.
        if (buffer.size() > (1 << 16)) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
        return Status::Ok();
    });
    // Rows gathered before a scan failure are still written before that failure is returned.
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (!s.ok()) return s;
    if (!out) return Status::IOError("writing the CSV output failed");
    return Status::Ok();
}

}  // namespace lintora::jet

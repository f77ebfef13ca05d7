/*
 * Lists the tables named in the catalog table, whose definition is read from a fixed page. Columns
 * are located by exact name. Each row is then cracked, and only its Type, Id and Name fields, plus
 * Flags when that column exists, are decoded. Rows that are not tables are skipped. Any row that
 * fails to crack or decode stops the scan with a corruption status naming its page and slot.
 */
#include "jet/read/catalog.h"

#include "jet/format/jet_format.h"
#include "jet/read/page_file.h"
#include "jet/read/table_def.h"
#include "jet/read/table_scan.h"
#include "jet/read/value_decoder.h"

namespace lintora::jet {

// Only A-Z are folded, byte by byte. Every other byte, including each byte of a multi-byte UTF-8
// character, must match exactly, so names differing only in non-ASCII case compare unequal.
bool SameNameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

Status ReadCatalog(const PageFile& file, std::vector<CatalogEntry>* tables) {
    // Cleared first, so after a failure tables holds only the entries gathered before the failing
    // row.
    tables->clear();
    TableDef def;
    Status s = ReadTableDef(file, kCatalogTdefPage, &def);
    if (!s.ok()) return s;
    def.name = "MSysObjects";
    int id_col = -1, name_col = -1, type_col = -1, flags_col = -1;
    for (size_t i = 0; i < def.columns.size(); ++i) {
        const std::string& n = def.columns[i].name;
        // Matching is case-sensitive, and if a name appears twice the later column wins.
        if (n == "Id") id_col = static_cast<int>(i);
        if (n == "Name") name_col = static_cast<int>(i);
        if (n == "Type") type_col = static_cast<int>(i);
        if (n == "Flags") flags_col = static_cast<int>(i);
    }
    // Flags may be missing, since it only feeds the system marker.
    if (id_col < 0 || name_col < 0 || type_col < 0) {
        return file.Corrupt(kCatalogTdefPage, "catalog lacks its Id, Name or Type column");
    }

    RowScratch scratch;
    // Declared outside the callback so their storage is reused across rows; each field used is
    // decoded again for every row before it is read.
    Value id, name, type, flags;
    return ForEachRow(file, def, [&](RowId row_id, const RowSlot& row) -> Status {
        Status st = CrackRow(row.data(), row.size(), def, &scratch.layout, &scratch.fields);
        auto decode = [&](int col, Value* v) {
            return DecodeField(file, def.columns[col], row.data(), scratch.fields[col], v);
        };
        if (st.ok()) st = decode(type_col, &type);
        if (st.ok()) st = decode(id_col, &id);
        if (st.ok()) st = decode(name_col, &name);
        if (st.ok() && flags_col >= 0) st = decode(flags_col, &flags);
        if (!st.ok()) {
            return file.Corrupt(row_id.page,
                                "catalog row " + std::to_string(row_id.slot) + ": " + st.message());
        }
        // The low seven bits of Type select the object kind. Rows with a null Type or a null Id
        // are skipped as non-tables rather than reported as errors.
        if (type.is_null() || (type.as_int() & 0x7F) != kObjectTypeTable || id.is_null()) {
            return Status::Ok();
        }
        CatalogEntry entry;
        entry.name = name.text();
        // The low 24 bits of Id give the definition page. For example, an Id of 0x05000010 yields
        // page 0x10.
        entry.tdef_page = static_cast<uint32_t>(id.as_int()) & kObjectIdPageMask;
        const uint32_t f =
            flags_col >= 0 && !flags.is_null() ? static_cast<uint32_t>(flags.as_int()) : 0;
        // Either bit of kSystemTableFlags is enough: Flags 0x80000000 or 2 both mark the table as
        // system. A missing or null Flags marks none.
        entry.system = (f & kSystemTableFlags) != 0;
        tables->push_back(std::move(entry));
        return Status::Ok();
    });
}

}  // namespace lintora::jet

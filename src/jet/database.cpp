/*
 * Reads Jet 4 tables through a PageFile shared by Database and Table. Database::Open opens the
 * file, reads the catalog once and keeps it. OpenTable reads a table's definition afresh on each
 * call and gives the Table shared pointers to the file and the definition, so a Table stays usable
 * after its Database is gone. Row reading goes through ForEachRow, which walks the slots, and
 * DecodeRow, which decodes each one with per-call scratch buffers.
 */
#include "jet/database.h"

#include "jet/format/byte_io.h"
#include "jet/read/catalog.h"
#include "jet/format/jet_format.h"
#include "jet/read/page_file.h"
#include "jet/read/table_def.h"
#include "jet/read/table_scan.h"

namespace lintora::jet {

bool Column::fixed() const {
    return (flags & kColFlagFixed) != 0;
}

// ---------------------------------------------------------------------------------------------
// Table: reading

Table::Table(std::shared_ptr<PageFile> file, std::shared_ptr<const TableDef> def)
    : file_(std::move(file)), def_(std::move(def)) {}

Table::~Table() = default;

const std::string& Table::name() const {
    return def_->name;
}
uint32_t Table::tdef_page() const {
    return def_->tdef_page;
}
uint32_t Table::stored_row_count() const {
    return def_->row_count;
}
const std::vector<Column>& Table::columns() const {
    return def_->columns;
}

// A linear search in which the first match wins; "flag" finds a column called "Flag".
int Table::FindColumn(std::string_view name) const {
    for (size_t i = 0; i < def_->columns.size(); ++i) {
        if (SameNameIgnoringAsciiCase(def_->columns[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

// The same Row and scratch buffers serve every row, so visit must copy anything it keeps. A non-ok
// status from decoding or from visit ends the walk.
Status Table::Scan(const std::function<Status(const Row&)>& visit) const {
    RowScratch scratch;
    Row row;
    return ForEachRow(*file_, *def_, [&](RowId id, const RowSlot& slot) {
        Status s = DecodeRow(*file_, *def_, id, slot, &scratch, &row);
        return s.ok() ? visit(row) : s;
    });
}

Status Table::Scan(const std::vector<int>& columns,
                   const std::function<Status(const Row&)>& visit) const {
    // Every index is checked before scanning starts, so an invalid list reads no rows; listing a
    // column twice does no harm.
    std::vector<bool> wanted(def_->columns.size(), false);
    for (int c : columns) {
        if (c < 0 || static_cast<size_t>(c) >= wanted.size()) {
            return Status::InvalidArgument("table \"" + def_->name + "\" has no column " +
                                           std::to_string(c));
        }
        wanted[static_cast<size_t>(c)] = true;
    }
    RowScratch scratch;
    Row row;
    return ForEachRow(*file_, *def_, [&](RowId id, const RowSlot& slot) {
        Status s = DecodeRow(*file_, *def_, id, slot, &scratch, &row, &wanted);
        return s.ok() ? visit(row) : s;
    });
}

Status Table::ReadAll(std::vector<Row>* rows) const {
    rows->clear();
    // The count comes from the file, so reserving is skipped at a million rows or more; push_back
    // grows the vector as needed.
    rows->reserve(def_->row_count < 1'000'000 ? def_->row_count : 0);
    return Scan([&](const Row& row) {
        rows->push_back(row);
        return Status::Ok();
    });
}

Status Table::ReadRow(RowId id, Row* row) const {
    RowSlot slot;
    uint32_t data_page;
    uint8_t data_slot;
    // ResolveRow follows a moved row from its home slot to the page and slot that hold its bytes.
    Status s = ResolveRow(*file_, id.page, id.slot, &slot, &data_page, &data_slot);
    if (!s.ok()) return s;
    // A row pointer from outside may name any page; only this table's rows are answered.
    const uint8_t* home = file_->page(id.page);
    // Ownership is tested on the home page id.page, the page the RowId names, not on the page the
    // bytes moved to.
    if (Get32(home + kDataOwnerOffset) != def_->tdef_page) {
        return Status::InvalidArgument(file_->path() + ": page " + std::to_string(id.page) +
                                       " does not belong to table \"" + def_->name + "\"");
    }
    RowScratch scratch;
    return DecodeRow(*file_, *def_, id, slot, &scratch, row);
}

// ---------------------------------------------------------------------------------------------
// Database

Database::Database(std::shared_ptr<PageFile> file, std::vector<CatalogEntry> catalog)
    : file_(std::move(file)),
      catalog_(std::make_shared<const std::vector<CatalogEntry>>(std::move(catalog))) {}
Database::~Database() = default;

Status Database::Open(const std::string& path, Mode mode, std::unique_ptr<Database>* db) {
    std::shared_ptr<PageFile> file;
    Status s = PageFile::Open(path, mode == Mode::kReadWrite, &file);
    if (!s.ok()) return s;
    // Reading the catalog now makes a damaged file fail at open rather than later.
    std::vector<CatalogEntry> tables;
    s = ReadCatalog(*file, &tables);
    if (!s.ok()) return s;
    // db is set only after both the file and the catalog were read; on failure it is left
    // untouched.
    db->reset(new Database(std::move(file), std::move(tables)));
    return Status::Ok();
}

const std::string& Database::path() const {
    return file_->path();
}
uint16_t Database::code_page() const {
    return file_->code_page();
}

Status Database::ListTables(std::vector<std::string>* names) const {
    names->clear();
    for (const auto& t : *catalog_) {
        // System tables are left out; the call always succeeds.
        if (!t.system) names->push_back(t.name);
    }
    return Status::Ok();
}

Status Database::OpenTable(std::string_view name, std::unique_ptr<Table>* table) const {
    for (const auto& t : *catalog_) {
        if (!SameNameIgnoringAsciiCase(t.name, name)) continue;
        // The definition is read from the file on each call. The catalog's spelling of the name is
        // used, not the caller's.
        auto def = std::make_shared<TableDef>();
        Status s = ReadTableDef(*file_, t.tdef_page, def.get());
        if (!s.ok()) return s;
        def->name = t.name;
        table->reset(new Table(file_, std::move(def)));
        return Status::Ok();
    }
    return Status::NotFound(file_->path() + ": no table named \"" + std::string(name) + "\"");
}

}  // namespace lintora::jet

#pragma once

// The Jet 4.0 engine's public face: open a database file, find a table, read its rows and
// change a Text value of one row in place.
//
//   std::unique_ptr<jet::Database> db;
//   Status s = jet::Database::Open(path, jet::Database::Mode::kReadWrite, &db);
//   std::unique_ptr<jet::Table> table;
//   s = db->OpenTable("devavozuz", &table);
//   s = table->Scan([&](const jet::Row& row) { ...; return Status::Ok(); });
//   s = table->UpdateText(row_id, "Flag", "1");
//
// A Table keeps the file's contents alive on its own, so it may outlive its Database.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "jet/value.h"

namespace lintora::jet {

class PageFile;
struct TableDef;
struct CatalogEntry;

// Where a row lives: its home slot (page, slot).  Stable for as long as the row is not deleted,
// also when the row's bytes were moved to another page (the home slot then points there).
struct RowId {
    uint32_t page = 0;
    uint8_t slot = 0;

    uint64_t Pack() const { return (static_cast<uint64_t>(page) << 8) | slot; }
    static RowId Unpack(uint64_t packed) {
        return RowId{static_cast<uint32_t>(packed >> 8), static_cast<uint8_t>(packed & 0xFF)};
    }
    friend bool operator==(const RowId&, const RowId&) = default;
};

struct Column {
    std::string name;           // UTF-8
    uint8_t type = 0;           // kType* code (jet_format.h)
    uint16_t number = 0;        // column number; selects the null-mask bit; gaps where deleted
    uint16_t var_index = 0;     // slot in the row's variable-offset table (variable columns)
    uint16_t fixed_offset = 0;  // position in the row's fixed area (fixed columns)
    uint16_t size = 0;          // declared size in bytes: Text(n) gives 2n; 0 for Memo/OLE
    uint8_t flags = 0;          // kColFlag* bits
    bool compressible = false;  // Unicode compression allowed for new text
    bool indexed = false;       // part of a real index
    uint8_t precision = 0;      // Numeric
    uint8_t scale = 0;          // Numeric
    uint16_t sort_order = 0;    // Text/Memo LCID

    bool fixed() const;
};

struct Row {
    RowId id;
    std::vector<Value> values;  // one per Table::columns() entry, in the same order
};

class Table {
  public:
    Table(std::shared_ptr<PageFile> file, std::shared_ptr<const TableDef> def);
    ~Table();

    const std::string& name() const;
    uint32_t tdef_page() const;
    // The row count the definition records (the catalog's own bookkeeping).
    uint32_t stored_row_count() const;
    // In column-number order, the order mdb-export prints them.
    const std::vector<Column>& columns() const;
    // Index into columns() of the column called name (ASCII case ignored); -1 when absent.
    int FindColumn(std::string_view name) const;

    // Calls visit for every live row in physical order (data page by page, slot by slot; a
    // moved row is reported at its home slot).  The Row is reused between calls.  A non-ok
    // status from visit stops the scan and is returned.
    Status Scan(const std::function<Status(const Row&)>& visit) const;
    // The same, decoding only the listed columns (indexes into columns()); the other values
    // read as NULL.  For queries that look at a few short columns of every row.
    Status Scan(const std::vector<int>& columns,
                const std::function<Status(const Row&)>& visit) const;
    Status ReadAll(std::vector<Row>* rows) const;
    Status ReadRow(RowId id, Row* row) const;

    // Sets the Text column of one row to utf8.  Same encoded length: the value's bytes are
    // patched.  Otherwise the row is rebuilt inside its page when the page has room; if not, it
    // moves to another page of the table (a new one when none has room) and its home slot
    // points there, so its RowId stays valid.  Every write is flushed, ordered so that a file
    // whose writing stopped at any point holds the old value or the new one.  Refuses indexed columns, non-Text columns and
    // values longer than the column.  The whole page is written and flushed before returning;
    // later reads through any Table of this file see the new value.
    //
    // One writer at a time: the update holds the file's writer lock (shared by every process)
    // from the reads of the row's pages to the last write.  It waits a few seconds at most for
    // another writer, then fails with an error that begins "词库正被另一个程序写入"; Stale when
    // the path now names another file (this one was replaced).  A move that another writer left
    // half done when it was killed is finished first.
    Status UpdateText(RowId id, std::string_view column, std::string_view utf8);
    Status UpdateText(RowId id, int column_index, std::string_view utf8);
    // The same, after `still_same` has approved the row as the file holds it under the lock;
    // its error is returned and nothing is written when it does not.
    Status UpdateTextIf(RowId id, int column_index, std::string_view utf8,
                        const std::function<Status(const Row&)>& still_same);

  private:
    std::shared_ptr<PageFile> file_;
    std::shared_ptr<const TableDef> def_;
};

class Database {
  public:
    enum class Mode { kReadOnly, kReadWrite };

    // Reads and checks the file: Jet 4 only; Jet 3, .accdb and encoded files are refused.
    static Status Open(const std::string& path, Mode mode, std::unique_ptr<Database>* db);
    ~Database();

    const std::string& path() const;
    uint16_t code_page() const;  // of the machine that created the file

    // Names (UTF-8) of the user tables, in catalog order.
    Status ListTables(std::vector<std::string>* names) const;
    // Finds a user or system table by name, ASCII case ignored.
    Status OpenTable(std::string_view name, std::unique_ptr<Table>* table) const;

  private:
    Database(std::shared_ptr<PageFile> file, std::vector<CatalogEntry> catalog);
    std::shared_ptr<PageFile> file_;
    std::shared_ptr<const std::vector<CatalogEntry>> catalog_;  // read once, at open
};

}  // namespace lintora::jet

// The rest of the program includes this header only.  Besides reading and updating rows it
// creates new files and sets the marker byte, and dumps a table as mdb-export does.
#include "jet/create/jet_writer.h"
#include "jet/read/csv_export.h"
#include "jet/update/marker.h"

/*
 * Assembles a complete Jet 4 file in memory holding one user table beside the system tables.
 * BuildDatabase checks and encodes the rows, then FileBuilder::Build allocates pages in a fixed
 * order: the header, page 1's global maps, the system TDEF pages, usage-map rows, the user TDEF
 * pages, catalog and ACE rows, index leaves and then the user rows. Usage-map rows are reserved as
 * MapSlots before their page lists exist, because TDEFs refer to them by row. Once every data page
 * exists, bitmap pages are added for large maps and the maps are filled. Last come the TDEFs and
 * the header, which carry counts gathered on the way.
 */
#include "jet/create/jet_writer.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>

#include "jet/format/jet_format.h"
#include "jet/writer_bytes.h"
#include "jet/writer_header.h"
#include "jet/writer_index_leaf.h"
#include "jet/writer_input.h"
#include "jet/writer_long_value.h"
#include "jet/writer_pages.h"
#include "jet/writer_row.h"
#include "jet/writer_system_tables.h"
#include "jet/writer_tdef.h"
#include "jet/writer_usage_map.h"

namespace lintora::jet {

using namespace writer;

namespace {

// Memo values up to this many bytes stay inside their row when the row has room: rows then
// read without a second page visit, and typical definitions are well below it.
constexpr size_t kMaxInlineMemoBytes = 1024;

// Jet 4 files end at 2 GB.
constexpr uint64_t kMaxFileBytes = uint64_t{1} << 31;

// Converts seconds since 1970 into OLE days. For example, 129600 seconds (1.5 days) gives 25569 +
// 1.5 = 25570.5; the fraction is the time of day.
double OleDateNow() {
    using namespace std::chrono;
    const double unix_seconds =
        duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
    constexpr double kUnixEpochOleDays = 25569.0;  // 1970-01-01 as an OLE date
    return kUnixEpochOleDays + unix_seconds / 86400.0;
}

// A usage-map row reserved early (its pointer goes into a TDEF) and filled once every page of
// the file is known.
struct MapSlot {
    // The row number returned by map_rows_->Add. TDEFs store it as the map's reference before the
    // map's contents are known.
    uint32_t row = 0;
    // The pages this map marks, set once the matching RowPacker or LongValueStore has placed
    // everything; FillUsageMap writes them into the row.
    std::vector<uint32_t> pages;
};

// Single use: Build fills the fields step by step, and UserTdefContent and WriteSystemTdefs read
// them afterwards, so their values depend on Build's order.
class FileBuilder {
  public:
    FileBuilder(const UserTable& table, double date) : table_(table), date_(date) {}

    Status Build(const std::vector<EncodedCells>& rows, uint16_t code_page, std::string* out);

  private:
    // Each call appends a zero-filled map row. The order of calls therefore fixes the row numbers,
    // and the pointer stays valid because push_back on a deque does not move earlier elements.
    MapSlot* ReserveMap() {
        maps_.push_back(MapSlot{map_rows_->Add(std::string(kUsageMapRowSize, '\0')), {}});
        return &maps_.back();
    }
    Status PlaceUserRows(const std::vector<EncodedCells>& rows);
    TdefContent UserTdefContent() const;
    void WriteSystemTdefs();

    const UserTable& table_;
    const double date_;
    PageStore store_;
    std::unique_ptr<RowPacker> map_rows_;
    std::deque<MapSlot> maps_;  // stable addresses

    // System tables.
    MapSlot *catalog_owned_ = nullptr, *catalog_free_ = nullptr;
    std::vector<std::pair<uint16_t, MapSlot*>> catalog_lv_;  // column number -> owned map
    std::vector<std::pair<uint16_t, MapSlot*>> catalog_lv_free_;
    MapSlot *ace_owned_ = nullptr, *ace_free_ = nullptr, *ace_index_ = nullptr;
    MapSlot *query_owned_ = nullptr, *query_free_ = nullptr, *query_lv_owned_ = nullptr,
            *query_lv_free_ = nullptr, *query_index_ = nullptr;
    MapSlot *rel_owned_ = nullptr, *rel_free_ = nullptr;
    MapSlot* rel_index_[3] = {};
    // Row counts, distinct-key count and index leaf page numbers, collected while the system rows
    // are placed and written into the system TDEFs at the end.
    uint32_t catalog_rows_ = 0;
    uint32_t ace_rows_ = 0;
    uint32_t ace_distinct_keys_ = 0;
    uint32_t ace_leaf_ = 0, query_leaf_ = 0, rel_leaf_[3] = {};

    // The user table.
    std::vector<uint32_t> user_tdef_pages_;
    MapSlot *user_owned_ = nullptr, *user_free_ = nullptr;
    std::vector<std::pair<MapSlot*, MapSlot*>> memo_maps_;  // per Memo column, column order
    // Still 0 the first time UserTdefContent runs (for sizing), and set by PlaceUserRows before
    // the final TDEF write.
    uint32_t user_rows_ = 0;
};

Status FileBuilder::Build(const std::vector<EncodedCells>& rows, uint16_t code_page,
                          std::string* out) {
    // The header page is filled only at the end, by WriteHeaderPage, once the code page and date
    // go in.
    const uint32_t header_page = store_.Allocate();

    // Page 1: the free-page map in row 0 and an empty map in row 1, as Jet keeps them.
    RowPacker global(&store_, kFreePageMapPage);
    MapSlot free_pages{global.Add(std::string(kUsageMapRowSize, '\0')), {}};
    global.Add(std::string(kUsageMapRowSize, '\0'));

    // Pages 2 to 5 are held empty now and overwritten by WriteSystemTdefs; the ACE, query and
    // relationship TDEFs go on 3, 4 and 5.
    for (uint32_t page = 2; page <= 5; ++page) store_.Allocate();  // system TDEFs

    // The usage-map page(s), reserved in Jet's order.
    map_rows_ = std::make_unique<RowPacker>(&store_, 0);
    catalog_owned_ = ReserveMap();
    catalog_free_ = ReserveMap();
    // Columns 8 to 16 without 10 and 11 leave 7 long-value columns, so this reserves 14 map rows,
    // one owned/free pair per column.
    for (uint16_t column = 8; column <= 16; ++column) {
        if (column == 10 || column == 11) continue;  // ForeignName, RmtInfoShort: not long
        catalog_lv_.emplace_back(column, ReserveMap());
        catalog_lv_free_.emplace_back(column, ReserveMap());
    }
    ace_owned_ = ReserveMap();
    ace_free_ = ReserveMap();
    ace_index_ = ReserveMap();
    query_owned_ = ReserveMap();
    query_free_ = ReserveMap();
    query_lv_owned_ = ReserveMap();
    query_lv_free_ = ReserveMap();
    query_index_ = ReserveMap();
    rel_owned_ = ReserveMap();
    rel_free_ = ReserveMap();
    for (MapSlot*& slot : rel_index_) slot = ReserveMap();
    user_owned_ = ReserveMap();
    user_free_ = ReserveMap();
    // One owned/free pair per Memo column, in column order; PlaceUserRows and UserTdefContent rely
    // on the same order.
    for (const TdefColumn& c : table_.columns) {
        if (c.type == kTypeMemo) memo_maps_.emplace_back(ReserveMap(), ReserveMap());
    }

    // The user TDEF's length does not depend on the values inside it.
    const uint32_t tdef_pages = TdefPageCount(EncodeTdef(UserTdefContent()).size());
    for (uint32_t i = 0; i < tdef_pages; ++i) user_tdef_pages_.push_back(store_.Allocate());
    // The first TDEF page identifies the table: catalog entries, ACE rows and data pages refer to
    // it.
    const uint32_t user_tdef = user_tdef_pages_.front();

    RowPacker catalog(&store_, kCatalogTdefPage);
    for (const CatalogEntry& entry : CatalogEntries(user_tdef, table_.name)) {
        catalog.Add(EncodeCatalogRow(entry, date_));
        ++catalog_rows_;
    }
    catalog_owned_->pages = catalog.pages();
    catalog_free_->pages = catalog.PagesWithRoom();

    RowPacker aces(&store_, 3);
    std::vector<std::string> ace_keys;
    std::vector<int32_t> ids;
    for (const AceEntry& entry : AceEntries(user_tdef)) {
        // Each key pairs an object id with the row pointer that aces.Add returned. The ids vector
        // counts distinct ids for the index, e.g. entries with ids A, A, B give 3 rows and 2
        // distinct keys.
        ace_keys.push_back(LongKeyEntry(entry.object_id, aces.Add(EncodeAceRow(entry))));
        if (std::find(ids.begin(), ids.end(), entry.object_id) == ids.end()) {
            ids.push_back(entry.object_id);
        }
        ++ace_rows_;
    }
    ace_distinct_keys_ = static_cast<uint32_t>(ids.size());
    ace_owned_->pages = aces.pages();
    ace_free_->pages = aces.PagesWithRoom();

    // Only the ACE leaf receives keys; the query and relationship indexes start with empty leaves.
    // The second argument names the owning TDEF page.
    ace_leaf_ = store_.Allocate();
    WriteLeafPage(store_.Page(ace_leaf_), 3, ace_keys);
    ace_index_->pages = {ace_leaf_};
    query_leaf_ = store_.Allocate();
    WriteLeafPage(store_.Page(query_leaf_), 4, {});
    query_index_->pages = {query_leaf_};
    for (int i = 0; i < 3; ++i) {
        rel_leaf_[i] = store_.Allocate();
        WriteLeafPage(store_.Page(rel_leaf_[i]), 5, {});
        rel_index_[i]->pages = {rel_leaf_[i]};
    }

    // User rows go in before any bitmap page is allocated, because the maps need the final list of
    // pages.
    Status s = PlaceUserRows(rows);
    if (!s.ok()) return s;

    // Bitmap pages for maps that reach past what an inline map covers; the free-page map on
    // page 1 must then cover the bitmap pages too, hence the loop.
    std::vector<std::vector<uint32_t>> bitmap_pages(maps_.size());
    for (size_t i = 0; i < maps_.size(); ++i) {
        // A map whose pages reach beyond what an inline map covers gets the bitmap pages
        // BitmapPagesNeeded asks for.
        for (uint32_t k = BitmapPagesNeeded(maps_[i].pages); k > 0; --k) {
            bitmap_pages[i].push_back(store_.Allocate());
        }
    }
    std::vector<uint32_t> global_bitmaps;
    // Each bitmap page added raises the total, so coverage is checked again. If the total is one
    // page above kInlineMapPagesCovered, the first pass adds one bitmap page. The next pass stops
    // once one page's kUsageBitmapPagesCovered reaches the new total. The free-page map then lists
    // the covered pages past the end of the file.
    for (;;) {
        const uint32_t total = store_.page_count();
        const bool big = total > kInlineMapPagesCovered;
        const uint32_t covered =
            big ? static_cast<uint32_t>(global_bitmaps.size()) * kUsageBitmapPagesCovered
                : kInlineMapPagesCovered;
        if (!big || covered >= total) {
            free_pages.pages.clear();
            for (uint32_t page = total; page < covered; ++page) free_pages.pages.push_back(page);
            break;
        }
        global_bitmaps.push_back(store_.Allocate());
    }
    // Checked only after the last page is allocated. BuildDatabase's earlier test counts cell
    // bytes alone, without page and map overhead.
    if (uint64_t{store_.page_count()} * kPageSize > kMaxFileBytes) {
        return Status::InvalidArgument("the rows need " +
                                       std::to_string(store_.page_count() / 256) +
                                       " MB, more than the 2 GB a Jet 4 file can hold");
    }
    // Maps are filled after their bitmap pages exist, so each row can point to them.
    for (size_t i = 0; i < maps_.size(); ++i) {
        FillUsageMap(&store_, maps_[i].row, maps_[i].pages, bitmap_pages[i]);
    }
    FillUsageMap(&store_, free_pages.row, free_pages.pages, global_bitmaps);

    // Written last, since TDEFs carry row counts, map rows and leaf pages, and the header carries
    // the date, all known only now.
    WriteSystemTdefs();
    WriteHeaderPage(store_.Page(header_page), code_page, date_);
    *out = std::move(store_.bytes());
    return Status::Ok();
}

Status FileBuilder::PlaceUserRows(const std::vector<EncodedCells>& rows) {
    const uint32_t user_tdef = user_tdef_pages_.front();
    RowPacker data(&store_, user_tdef);
    // One LongValueStore per Memo column, so each column's long-value pages land in that column's
    // own usage maps.
    std::vector<std::unique_ptr<LongValueStore>> memo_stores;
    for (size_t i = 0; i < memo_maps_.size(); ++i) {
        memo_stores.push_back(std::make_unique<LongValueStore>(&store_));
    }
    std::vector<size_t> memo_columns;
    for (size_t i = 0; i < table_.columns.size(); ++i) {
        if (table_.columns[i].type == kTypeMemo) memo_columns.push_back(i);
    }

    EncodedCells cells;
    for (size_t r = 0; r < rows.size(); ++r) {
        // A copy of the row, because Memo cells are rewritten in place below.
        cells = rows[r];
        // Variable-length bytes of the row, each Memo counted only at its header size, its least
        // possible footprint. NULL and fixed-width cells add nothing. For example, a 10-byte text
        // plus a Memo counts 10 + kLongValueHeaderSize.
        size_t variable_bytes = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (!cells[i] || table_.columns[i].flags & kColFlagFixed) continue;
            variable_bytes +=
                table_.columns[i].type == kTypeMemo ? kLongValueHeaderSize : cells[i]->size();
        }
        // Rejected when the row cannot fit a page even with every Memo stored out of line; the
        // message numbers rows from 1.
        if (EncodedRowSize(table_.layout, variable_bytes) > kMaxRowSize) {
            return Status::InvalidArgument("row " + std::to_string(r + 1) +
                                           " is too long for a page (at most " +
                                           std::to_string(kMaxRowSize) + " bytes)");
        }
        // Memos stay inline while the row keeps fitting a page; the rest go to LVAL pages.
        for (size_t m = 0; m < memo_columns.size(); ++m) {
            std::optional<std::string>& cell = cells[memo_columns[m]];
            if (!cell) continue;
            // Memos are decided in column order, so an earlier Memo column claims the row's room
            // first. A value above kMaxInlineMemoBytes always goes to long-value pages, however
            // short the row is.
            const bool fits =
                cell->size() <= kMaxInlineMemoBytes &&
                EncodedRowSize(table_.layout, variable_bytes + cell->size()) <= kMaxRowSize;
            if (fits) {
                variable_bytes += cell->size();
                *cell = InlineLongValue(*cell);
            } else {
                *cell = memo_stores[m]->Store(*cell);
            }
        }
        // The row is encoded with the inline or out-of-line Memo cells now in place.
        data.Add(EncodeRow(table_.layout, cells));
    }
    // The owned map lists every data page and the free map only those with room left.
    user_owned_->pages = data.pages();
    user_free_->pages = data.PagesWithRoom();
    for (size_t m = 0; m < memo_maps_.size(); ++m) {
        memo_maps_[m].first->pages = memo_stores[m]->pages().pages();
        memo_maps_[m].second->pages = memo_stores[m]->pages().PagesWithRoom();
    }
    user_rows_ = static_cast<uint32_t>(rows.size());
    return Status::Ok();
}

// Called twice. The first call, before any row exists, only measures the length; the second writes
// the final TDEF with the real counts and page lists.
TdefContent FileBuilder::UserTdefContent() const {
    TdefContent schema;
    schema.table_type = kTableTypeUser;
    schema.row_count = user_rows_;
    schema.owned_map = user_owned_->row;
    schema.free_map = user_free_->row;
    schema.columns = table_.columns;
    size_t m = 0;
    for (const TdefColumn& c : table_.columns) {
        if (c.type != kTypeMemo) continue;
        // The pairs taken from memo_maps_ follow the Memo columns in column order, matching the
        // order used when they were reserved.
        schema.long_value_maps.push_back(
            {c.number, memo_maps_[m].first->row, memo_maps_[m].second->row});
        ++m;
    }
    return schema;
}

void FileBuilder::WriteSystemTdefs() {
    const auto write = [this](uint32_t page, const TdefContent& schema) {
        // Each system TDEF is written onto exactly one page.
        WriteTdefPages(EncodeTdef(schema), {page}, &store_);
    };

    TdefContent catalog;
    catalog.table_type = kTableTypeSystem;
    catalog.row_count = catalog_rows_;
    catalog.owned_map = catalog_owned_->row;
    catalog.free_map = catalog_free_->row;
    catalog.columns = CatalogColumns();
    // Long-value maps follow the descriptor order, as in Jet's files.
    for (const TdefColumn& c : catalog.columns) {
        // catalog_lv_ and catalog_lv_free_ share indexes, so the owned and free maps of one column
        // are paired by position.
        for (size_t i = 0; i < catalog_lv_.size(); ++i) {
            if (catalog_lv_[i].first == c.number) {
                catalog.long_value_maps.push_back(
                    {c.number, catalog_lv_[i].second->row, catalog_lv_free_[i].second->row});
            }
        }
    }
    write(kCatalogTdefPage, catalog);

    TdefContent aces;
    aces.table_type = kTableTypeSystem;
    aces.row_count = ace_rows_;
    aces.owned_map = ace_owned_->row;
    aces.free_map = ace_free_->row;
    aces.columns = AceColumns();
    // The ACE index covers column 0 and records the distinct-key count gathered in Build.
    aces.real_indexes = {{{0},
                          kIndexFlagAccess2000 | kIndexFlagRequired,
                          ace_index_->row,
                          ace_leaf_,
                          ace_distinct_keys_}};
    aces.logical_indexes = {{u"ObjectId", 0, 0, 0}};
    write(3, aces);

    TdefContent queries;
    queries.table_type = kTableTypeSystem;
    queries.owned_map = query_owned_->row;
    queries.free_map = query_free_->row;
    queries.columns = QueryColumns();
    // The query index is unique over columns 0 and 1 and backs the primary key; its key count
    // stays 0 because the table has no rows.
    queries.real_indexes = {
        {{0, 1}, kIndexFlagAccess2000 | kIndexFlagUnique, query_index_->row, query_leaf_, 0}};
    queries.logical_indexes = {{u"ObjectIdAttribute", 0, 0, kIndexTypePrimaryKey}};
    queries.long_value_maps = {{5, query_lv_owned_->row, query_lv_free_->row}};
    write(4, queries);

    TdefContent relationships;
    relationships.table_type = kTableTypeSystem;
    relationships.owned_map = rel_owned_->row;
    relationships.free_map = rel_free_->row;
    relationships.columns = RelationshipColumns();
    const uint16_t key_columns[3] = {0, 4, 6};  // szRelationship, szObject, szReferencedObject
    for (int i = 0; i < 3; ++i) {
        relationships.real_indexes.push_back({{key_columns[i]},
                                              kIndexFlagAccess2000 | kIndexFlagIgnoreNulls,
                                              rel_index_[i]->row,
                                              rel_leaf_[i],
                                              0});
    }
    // Logical indexes are listed by name, so they point to real indexes 1, 2 and 0 rather than in
    // real-index order.
    relationships.logical_indexes = {
        {u"szObject", 1, 1, 0}, {u"szReferencedObject", 2, 2, 0}, {u"szRelationship", 0, 0, 0}};
    write(5, relationships);

    // Rewritten over all pages reserved earlier, now carrying the user row count and the filled
    // map rows.
    WriteTdefPages(EncodeTdef(UserTdefContent()), user_tdef_pages_, &store_);
}

}  // namespace

Status BuildDatabase(const TableSchema& schema, const std::vector<WriterRow>& rows,
                     std::string* file_bytes, const WriterOptions& options) {
    UserTable table;
    // The schema is checked and converted before any row is encoded, so a schema error stops the
    // build first.
    Status s = PrepareTable(schema, &table);
    if (!s.ok()) return s;
    std::vector<EncodedCells> encoded(rows.size());
    uint64_t total_bytes = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        s = EncodeUserRow(schema, rows[r], r, &encoded[r]);
        if (!s.ok()) return s;
        // Running total of encoded cell bytes, NULL cells adding 0. The check inside the loop
        // stops at the first row that passes 2 GB.
        for (const auto& cell : encoded[r]) total_bytes += cell ? cell->size() : 0;
        // Checked early so that an oversized request fails before pages are built.
        if (total_bytes > kMaxFileBytes) {
            return Status::InvalidArgument("the rows hold more than the 2 GB a Jet 4 file can");
        }
    }
    // value_or evaluates OleDateNow even when a date was given; the given date is the one used.
    FileBuilder builder(table, options.creation_date.value_or(OleDateNow()));
    return builder.Build(encoded, options.code_page, file_bytes);
}

}  // namespace lintora::jet

/*
 * Parses a table definition spread over a chain of TDEF pages. AssembleDefinition joins the chain
 * into one buffer. ReadTableDef then reads the header counts and map pointers, the column
 * descriptors after the real-index entries, the column names, and the real-index blocks, which
 * mark the columns they cover as indexed. Last, columns are ordered by column number and the
 * positions of fixed columns are listed.
 */
#include "jet/read/table_def.h"

#include <algorithm>

#include "jet/format/byte_io.h"
#include "jet/format/jet_format.h"
#include "jet/read/page_file.h"
#include "jet/format/text_codec.h"

namespace lintora::jet {

namespace {

// Joins the TDEF page chain: the first page whole, each later page from offset 8 on.
Status AssembleDefinition(const PageFile& file, uint32_t first, std::vector<uint8_t>* buffer) {
    uint32_t page_no = first;
    // A chain longer than the file's page count must revisit a page, so it is reported as a loop.
    for (uint32_t visited = 0; page_no != 0; ++visited) {
        if (visited >= file.page_count())
            return file.Corrupt(first, "table definition chain loops");
        const uint8_t* page;
        Status s = file.GetPage(page_no, &page);
        // A next-page number past the end is reported against the chain's first page.
        if (!s.ok())
            return file.Corrupt(first, "table definition continues at page " +
                                           std::to_string(page_no) + ", past the end of the file");
        if (page[0] != kPageTdef) {
            return file.Corrupt(page_no, "expected a table definition page (type 2), found type " +
                                             std::to_string(page[0]));
        }
        const size_t skip = visited == 0 ? 0 : kTdefContinuationSkip;
        buffer->insert(buffer->end(), page + skip, page + kPageSize);
        page_no = Get32(page + kTdefNextPageOffset);
    }
    return Status::Ok();
}

// Reads a length-prefixed UCS-2 name at *pos, advancing it.
bool ReadName(const std::vector<uint8_t>& buf, size_t end, size_t* pos, std::string* name) {
    if (*pos + 2 > end) return false;
    // The prefix is a byte count, not a character count.
    const size_t len = Get16(buf.data() + *pos);
    if (*pos + 2 + len > end) return false;
    Status s = DecodeText(std::span<const uint8_t>(buf.data() + *pos + 2, len), name);
    *pos += 2 + len;
    return s.ok();
}

}  // namespace

Status ReadTableDef(const PageFile& file, uint32_t tdef_page, TableDef* def) {
    std::vector<uint8_t> buf;
    Status s = AssembleDefinition(file, tdef_page, &buf);
    if (!s.ok()) return s;
    auto bad = [&](const std::string& what) {
        return file.Corrupt(tdef_page, "table definition: " + what);
    };
    if (buf.size() < kTdefHeaderSize) return bad("too short");
    const uint8_t* b = buf.data();
    // The stated length is clipped to the bytes actually gathered and raised to at least the
    // header size, so every read below stays inside buf.
    const size_t end = std::min<size_t>(
        buf.size(), std::max<uint32_t>(Get32(b + kTdefLengthOffset), kTdefHeaderSize));

    // These fields are set before the checks below, so a failed call can leave them changed while
    // columns keep their old value.
    def->tdef_page = tdef_page;
    def->row_count = Get32(b + kTdefRowCountOffset);
    def->max_columns = Get16(b + kTdefMaxColumnsOffset);
    def->var_columns = Get16(b + kTdefVarColumnsOffset);
    const uint16_t column_count = Get16(b + kTdefColumnCountOffset);
    const uint32_t logical_indexes = Get32(b + kTdefLogicalIndexesOffset);
    const uint32_t real_indexes = Get32(b + kTdefRealIndexesOffset);
    def->owned_pages_map = Get32(b + kTdefOwnedPagesMapOffset);
    def->free_space_map = Get32(b + kTdefFreeSpaceMapOffset);
    // Larger counts are rejected before they are used to compute positions.
    if (real_indexes > 1000 || logical_indexes > 1000) return bad("implausible index count");

    size_t pos = kTdefHeaderSize + size_t{real_indexes} * kRealIndexEntrySize;
    const size_t descriptors = pos;
    pos += size_t{column_count} * kColumnDescriptorSize;
    // This one check covers the real-index entries and every descriptor, so the loop below reads
    // without further checks.
    if (pos > end) return bad("column descriptors run past its end");

    std::vector<Column> columns(column_count);
    for (uint16_t i = 0; i < column_count; ++i) {
        const uint8_t* d = b + descriptors + size_t{i} * kColumnDescriptorSize;
        Column& c = columns[i];
        c.type = d[kColType];
        c.number = Get16(d + kColNumber);
        c.var_index = Get16(d + kColVarIndex);
        c.sort_order = Get16(d + kColSortOrder);
        c.precision = d[kColPrecision];
        c.scale = d[kColScale];
        c.flags = d[kColFlags];
        c.compressible = (d[kColCompression] & 0x01) != 0;
        c.fixed_offset = Get16(d + kColFixedOffset);
        c.size = Get16(d + kColSize);
    }
    for (uint16_t i = 0; i < column_count; ++i) {
        if (!ReadName(buf, end, &pos, &columns[i].name)) {
            return bad("name of column " + std::to_string(i) + " runs past its end");
        }
    }
    // Index blocks are read directly after the names.
    for (uint32_t i = 0; i < real_indexes; ++i, pos += kRealIndexBlockSize) {
        if (pos + kRealIndexBlockSize > end) return bad("index blocks run past its end");
        for (size_t k = 0; k < kRealIndexColumnSlots; ++k) {
            const uint16_t number =
                Get16(b + pos + kRealIndexColumnsOffset + k * kRealIndexColumnSlotSize);
            if (number == kRealIndexUnusedColumn) continue;
            for (Column& c : columns) {
                // Every column with a matching number is marked, so duplicate numbers are all
                // marked.
                if (c.number == number) c.indexed = true;
            }
        }
    }

    // CrackRow counts fixed columns in this order, so it must be column-number order; the stable
    // sort keeps descriptor order among equal numbers.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const Column& a, const Column& b) { return a.number < b.number; });
    def->fixed_columns.clear();
    // Built after sorting, so the positions index def->columns as stored.
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].fixed()) def->fixed_columns.push_back(static_cast<uint16_t>(i));
    }
    def->columns = std::move(columns);
    return Status::Ok();
}

}  // namespace lintora::jet

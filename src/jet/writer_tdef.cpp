/*
 * Serializes a table definition (TDEF) and spreads it over pages. EncodeTdef writes the fixed
 * header and then, in order: one count entry per real index, the column descriptors, the column
 * names, the real index blocks, the logical index blocks and their names, the long-value usage-map
 * records and a 0xFFFF terminator. It then patches the total length into the header. TdefPageCount
 * tells a caller how many pages to allocate for a definition, and WriteTdefPages copies the bytes
 * onto them, chaining each page to the next. RowLayoutFor and FindTdefColumn let other code build
 * rows and locate columns from the same descriptors.
 */
#include "jet/writer_tdef.h"

#include <algorithm>
#include <cstring>

#include "jet/format/jet_format.h"
#include "jet/writer_bytes.h"
#include "jet/writer_text.h"

namespace lintora::jet::writer {

namespace {

// The length prefix counts bytes: "Id" gives 4, followed by those 4 bytes.
void AppendName(std::string* out, const std::u16string& name) {
    const std::string bytes = Utf16LeBytes(name);
    AppendU16(out, static_cast<uint16_t>(bytes.size()));
    *out += bytes;
}

// Each descriptor is kColumnDescriptorSize bytes with fields at fixed positions; bytes that no
// field covers stay zero.
void AppendColumn(std::string* out, const TdefColumn& c) {
    std::string d(kColumnDescriptorSize, '\0');
    PutU8(&d[kColType], c.type);
    PutU32(&d[1], kTdefMagic);
    PutU16(&d[kColNumber], c.number);
    PutU16(&d[kColVarIndex], c.var_index);
    PutU16(&d[kColSortOrder], c.sort_order);
    PutU8(&d[kColFlags], c.flags);
    PutU8(&d[kColCompression], c.compression);
    PutU16(&d[kColFixedOffset], c.fixed_offset);
    PutU16(&d[kColSize], c.size);
    *out += d;
}

// Block layout as Jet writes it; the leading 1923 is a constant of unknown meaning.
void AppendRealIndex(std::string* out, const TdefRealIndex& index) {
    std::string b(kRealIndexBlockSize, '\0');
    PutU32(&b[0], kRealIndexBlockMagic);
    // Every slot is written: used slots hold a column number and ascending order, the rest hold
    // the unused marker.
    for (size_t slot = 0; slot < kRealIndexColumnSlots; ++slot) {
        char* at = &b[kRealIndexColumnsOffset + slot * kRealIndexColumnSlotSize];
        if (slot < index.columns.size()) {
            PutU16(at, index.columns[slot]);
            PutU8(at + 2, kIndexOrderAscending);
        } else {
            PutU16(at, kRealIndexUnusedColumn);
        }
    }
    PutU32(&b[kRealIndexUsageMapOffset], index.usage_map);
    PutU32(&b[kRealIndexRootPageOffset], index.first_page);
    PutU8(&b[kRealIndexFlagsOffset], index.flags);
    *out += b;
}

// Bytes 12 and 17 to 20 are left zero.
void AppendLogicalIndex(std::string* out, const TdefLogicalIndex& index) {
    std::string b(kLogicalIndexBlockSize, '\0');
    PutU32(&b[0], kTdefMagic);
    PutU32(&b[4], index.number);
    PutU32(&b[8], index.real_index);
    PutU32(&b[13], 0xFFFFFFFF);  // no related index
    PutU8(&b[21], kIndexNoCascade);
    PutU8(&b[22], kIndexNoCascade);
    PutU8(&b[23], index.index_type);
    *out += b;
}

}  // namespace

// A column counts as fixed by its flag, not by its type; the descriptor size becomes fixed_size,
// and a Boolean is recognized by its type.
RowLayout RowLayoutFor(const std::vector<TdefColumn>& columns) {
    std::vector<RowColumn> row_columns;
    row_columns.reserve(columns.size());
    for (const TdefColumn& c : columns) {
        RowColumn r;
        r.number = c.number;
        r.fixed = (c.flags & kColFlagFixed) != 0;
        r.boolean = c.type == kTypeBoolean;
        r.fixed_offset = c.fixed_offset;
        r.fixed_size = c.size;
        r.var_index = c.var_index;
        row_columns.push_back(r);
    }
    return MakeRowLayout(std::move(row_columns));
}

// Exact, case-sensitive match; returns -1 when no column has the name.
int FindTdefColumn(const std::vector<TdefColumn>& columns, std::u16string_view name) {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::string EncodeTdef(const TdefContent& schema) {
    std::string def(kTdefHeaderSize, '\0');
    PutU8(&def[0], kPageTdef);
    PutU8(&def[1], 0x01);
    PutU32(&def[12], kTdefMagic);
    PutU32(&def[kTdefRowCountOffset], schema.row_count);
    PutU8(&def[kTdefAutonumberFlagOffset], 1);
    PutU8(&def[kTdefTableTypeOffset], schema.table_type);
    // One past the highest column number, for example 17 for the catalog columns.
    uint16_t max_number = 0;
    uint16_t var_count = 0;
    for (const TdefColumn& c : schema.columns) {
        max_number = std::max<uint16_t>(max_number, c.number + 1);
        // The variable count is the number of columns without the fixed flag.
        if (!(c.flags & kColFlagFixed)) ++var_count;
    }
    PutU16(&def[kTdefMaxColumnsOffset], max_number);
    PutU16(&def[kTdefVarColumnsOffset], var_count);
    PutU16(&def[kTdefColumnCountOffset], static_cast<uint16_t>(schema.columns.size()));
    PutU32(&def[kTdefLogicalIndexesOffset], static_cast<uint32_t>(schema.logical_indexes.size()));
    PutU32(&def[kTdefRealIndexesOffset], static_cast<uint32_t>(schema.real_indexes.size()));
    PutU32(&def[kTdefOwnedPagesMapOffset], schema.owned_map);
    PutU32(&def[kTdefFreeSpaceMapOffset], schema.free_map);

    // One entry per real index comes before the descriptors; only its unique-entry count at offset
    // 4 is set.
    for (const TdefRealIndex& index : schema.real_indexes) {
        std::string entry(kRealIndexEntrySize, '\0');
        PutU32(&entry[4], index.unique_entries);
        def += entry;
    }
    for (const TdefColumn& c : schema.columns) AppendColumn(&def, c);
    for (const TdefColumn& c : schema.columns) AppendName(&def, c.name);
    for (const TdefRealIndex& index : schema.real_indexes) AppendRealIndex(&def, index);
    for (const TdefLogicalIndex& index : schema.logical_indexes) AppendLogicalIndex(&def, index);
    for (const TdefLogicalIndex& index : schema.logical_indexes) AppendName(&def, index.name);
    for (const TdefLongValueMaps& maps : schema.long_value_maps) {
        AppendU16(&def, maps.column);
        AppendU32(&def, maps.owned_map);
        AppendU32(&def, maps.free_map);
    }
    AppendU16(&def, 0xFFFF);
    // Patched last so that the length covers everything appended, header included.
    PutU32(&def[kTdefLengthOffset], static_cast<uint32_t>(def.size()));
    return def;
}

namespace {

// Readers join the whole first page with every later page from offset 8 on, so a definition
// that spans pages must fill each page completely.  A one-page definition leaves 8 bytes
// unused at the end, as Jet's own do (free space = 4096 - length - 8).
constexpr size_t kContinuationCapacity = kPageSize - kTdefContinuationSkip;
constexpr size_t kTdefPageSlack = 8;

}  // namespace

// With 8 bytes skipped on each continuation page, each one holds 4088 bytes. A 4096-byte
// definition needs 1 page, 4097 bytes need 2, and 9000 bytes need 1 + ceil(4904 / 4088) = 3.
uint32_t TdefPageCount(size_t definition_size) {
    if (definition_size <= kPageSize) return 1;
    const size_t rest = definition_size - kPageSize;
    return 1 + static_cast<uint32_t>((rest + kContinuationCapacity - 1) / kContinuationCapacity);
}

// pages must hold at least TdefPageCount(definition.size()) page numbers. The first page takes the
// definition's own header unchanged; continuation pages get their type bytes here.
void WriteTdefPages(const std::string& definition, const std::vector<uint32_t>& pages,
                    PageStore* store) {
    size_t done = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        char* page = store->Page(pages[i]);
        size_t used = 0;
        if (i == 0) {
            const size_t take = std::min(definition.size(), kPageSize);
            std::memcpy(page, definition.data(), take);
            done = take;
            used = take;
        } else {
            PutU8(page, kPageTdef);
            PutU8(page + 1, 0x01);
            const size_t take = std::min(definition.size() - done, kContinuationCapacity);
            std::memcpy(page + kTdefContinuationSkip, definition.data() + done, take);
            done += take;
            used = kTdefContinuationSkip + take;
        }
        // A one-page definition of 1000 bytes gets 4096 - 1000 - 8 = 3088; a page filled past 4088
        // bytes gets 0 instead of wrapping around.
        const size_t free_space =
            used + kTdefPageSlack <= kPageSize ? kPageSize - used - kTdefPageSlack : 0;
        PutU16(page + 2, static_cast<uint16_t>(free_space));
        // Each page names the next page; the last one names 0.
        PutU32(page + kTdefNextPageOffset, i + 1 < pages.size() ? pages[i + 1] : 0);
    }
}

}  // namespace lintora::jet::writer

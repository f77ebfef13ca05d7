#pragma once

// Encodes a table definition (TDEF) and lays it out over one or more TDEF pages.

#include <cstdint>
#include <string>
#include <vector>

#include "jet/writer_pages.h"
#include "jet/writer_row.h"

namespace lintora::jet::writer {

struct TdefColumn {
    std::u16string name;
    uint8_t type = 0;
    uint16_t number = 0;
    uint16_t var_index = 0;
    uint16_t fixed_offset = 0;
    uint16_t size = 0;  // bytes; 0 for Memo and OLE
    uint8_t flags = 0;
    uint8_t compression = 0;
    uint16_t sort_order = 1033;
};

struct TdefRealIndex {
    std::vector<uint16_t> columns;  // ascending key columns, at most 10
    uint8_t flags = 0;
    uint32_t usage_map = 0;   // row pointer
    uint32_t first_page = 0;  // root (here: the only leaf)
    uint32_t unique_entries = 0;
};

struct TdefLogicalIndex {
    std::u16string name;
    uint32_t number = 0;
    uint32_t real_index = 0;
    uint8_t index_type = 0;  // 1 = primary key
};

struct TdefLongValueMaps {
    uint16_t column = 0;
    uint32_t owned_map = 0;  // row pointers
    uint32_t free_map = 0;
};

struct TdefContent {
    uint8_t table_type = 0;
    uint32_t row_count = 0;
    uint32_t owned_map = 0;  // row pointers
    uint32_t free_map = 0;
    std::vector<TdefColumn> columns;  // in descriptor order
    std::vector<TdefRealIndex> real_indexes;
    std::vector<TdefLogicalIndex> logical_indexes;
    std::vector<TdefLongValueMaps> long_value_maps;
};

// How rows of a table with these columns are packed; values follow the descriptor order.
RowLayout RowLayoutFor(const std::vector<TdefColumn>& columns);

// Position of the named column in the descriptor list, or -1.
int FindTdefColumn(const std::vector<TdefColumn>& columns, std::u16string_view name);

// The whole definition buffer, from the page head up to and including the final FF FF.
std::string EncodeTdef(const TdefContent& schema);

// Number of pages a definition of this length occupies.
uint32_t TdefPageCount(size_t definition_size);

// Writes the definition over the given pages (as many as TdefPageCount says), chaining them.
void WriteTdefPages(const std::string& definition, const std::vector<uint32_t>& pages,
                    PageStore* store);

}  // namespace lintora::jet::writer

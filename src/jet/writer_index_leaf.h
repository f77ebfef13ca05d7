#pragma once

// Index leaf pages for the system tables' indexes (Long keys only; the user table gets none).

#include <cstdint>
#include <string>
#include <vector>

namespace lintora::jet::writer {

// One leaf entry keyed by a Long column: 0x7F, the value big-endian with its sign bit flipped,
// then the row's page (3 bytes, big-endian) and slot.
std::string LongKeyEntry(int32_t key, uint32_t row_pointer);

// Writes a single leaf (the whole index) into a zeroed page.  Entries are sorted by their bytes
// here; they must fit the page.
void WriteLeafPage(char* page, uint32_t parent_tdef_page, std::vector<std::string> entries);

}  // namespace lintora::jet::writer

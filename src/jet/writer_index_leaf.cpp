/*
 * Builds index leaf pages for Long keys. LongKeyEntry encodes one key and its row pointer as bytes
 * that sort in key order, and WriteLeafPage sorts such entries and packs them into one page.
 */
#include "jet/writer_index_leaf.h"

#include <algorithm>
#include <cstring>

#include "jet/format/jet_format.h"
#include "jet/writer_bytes.h"

namespace lintora::jet::writer {

std::string LongKeyEntry(int32_t key, uint32_t row_pointer) {
    std::string entry;
    AppendU8(&entry, kIndexKeyAscendingPresent);
    // Flipping the sign bit and storing the key big-endian makes byte order follow signed order:
    // -1 becomes 7FFFFFFF and 0 becomes 80000000.
    AppendU32BigEndian(&entry, static_cast<uint32_t>(key) ^ 0x80000000u);
    const uint32_t page = PointerPage(row_pointer);
    AppendU8(&entry, static_cast<uint8_t>(page >> 16));
    AppendU8(&entry, static_cast<uint8_t>(page >> 8));
    AppendU8(&entry, static_cast<uint8_t>(page));
    AppendU8(&entry, PointerSlot(row_pointer));
    return entry;
}

void WriteLeafPage(char* page, uint32_t parent_tdef_page, std::vector<std::string> entries) {
    // Bytes compare as unsigned, since plain char may be signed.
    std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); });
    });
    PutU8(page, kPageIndexLeaf);
    PutU8(page + 1, 0x01);
    PutU32(page + kLeafParentTdefOffset, parent_tdef_page);
    size_t at = kLeafFirstEntryOffset;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            // A bitmap bit marks where each entry after the first begins, counted in bytes from
            // the first entry: a second entry 9 bytes in sets bit 1 of bitmap byte 1.
            const size_t bit = at - kLeafFirstEntryOffset;
            char* mark = page + kLeafEntryBitmapOffset + bit / 8;
            *mark = static_cast<char>(*mark | (1 << (bit % 8)));
        }
        std::memcpy(page + at, entries[i].data(), entries[i].size());
        at += entries[i].size();
    }
    // Free bytes left after the last entry.
    PutU16(page + 2, static_cast<uint16_t>(kPageSize - at));
}

}  // namespace lintora::jet::writer

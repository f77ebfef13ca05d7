#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"

namespace lintora::anki {

// One note of an exported deck with its cards' ids (one per template of the note type).
struct DeckNote {
    int64_t id = 0;
    std::string guid;
    std::vector<std::string> fields;  // HTML, in the note type's order
    bool marked = false;              // tagged 生词
    std::vector<int64_t> card_ids;
};

struct DeckContents {
    std::string name;  // the deck's name in Anki
    int64_t deck_id = 0;
    bool reverse = false;
    int64_t now_ms = 0;  // the notes' modification time: later exports win over earlier ones
    std::vector<DeckNote> notes;
};

// The tag of marked words.
inline constexpr char kMarkedTag[] = "生词";

// The collection file of a package in the legacy schema (version 11, "collection.anki2"),
// which every Anki and AnkiDroid imports: the deck, its note type, its notes and new cards in
// the order given.
Status BuildLegacyCollection(const DeckContents& deck, std::string* file_bytes);

}  // namespace lintora::anki

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "anki/memory_database.h"
#include "common/status.h"

namespace lintora::anki {

// What an imported deck needs from a collection, in either of Anki's schemas: the legacy one
// (11: note types and decks as JSON in the col row) and the current one (18: their own tables).

struct NoteTypeFields {
    std::string name;
    std::vector<std::string> fields;  // in field order
};

struct CollectionDeck {
    std::string name;  // sub-decks as "Parent::Child", as Anki shows them
    int64_t notes = 0;  // notes with a card in this deck itself
};

struct CollectionNote {
    int64_t id = 0;
    int64_t note_type = 0;
    std::vector<std::string> fields;  // HTML
    std::string tags;                 // space-separated
};

class CollectionReader {
  public:
    // `bytes` is the collection file; `name` names it in messages.
    Status Open(std::string bytes, const std::string& name);

    const std::map<int64_t, NoteTypeFields>& note_types() const { return note_types_; }
    // The decks that hold cards, by name.
    const std::vector<CollectionDeck>& decks() const { return decks_; }
    // The notes with a card in `deck` or its sub-decks (every note when `deck` is empty), by id.
    Status Notes(const std::string& deck, std::vector<CollectionNote>* notes);

  private:
    Status ReadLegacyTypesAndDecks(std::map<int64_t, std::string>* deck_names);
    Status ReadTypesAndDecks(std::map<int64_t, std::string>* deck_names);
    Status CountDecks(const std::map<int64_t, std::string>& deck_names);

    std::string name_;
    MemoryDatabase db_;
    std::map<int64_t, NoteTypeFields> note_types_;
    std::map<int64_t, std::string> deck_names_;
    std::vector<CollectionDeck> decks_;
};

}  // namespace lintora::anki

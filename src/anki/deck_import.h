#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anki/collection_reader.h"
#include "common/status.h"
#include "wordbank/word_list_rules.h"

namespace lintora::anki {

// Anki packages (.apkg) read as bank words.  Of the collection forms a package may hold, the
// newest is read: collection.anki21b (zstd-compressed, current schema), else collection.anki21,
// else collection.anki2 (both legacy schema; a newer package keeps an old-form stub beside its
// real collection).

class DeckPackage {
  public:
    Status Open(const std::string& path);

    // The decks that hold cards, with their note counts, by name.
    const std::vector<CollectionDeck>& decks() const { return collection_.decks(); }

    // The notes of `deck` and its sub-decks (every note when `deck` is empty) as bank words:
    // word and definition from the fields named for them or else the first two, the phonetic
    // from a field that holds it, HTML and sound references removed; marked by the tag 生词 or
    // Anki's own "marked"; serials from the field 序号 when every note has its own, else
    // counted from 1 in the order the notes were added.  Notes without a word are left out and
    // counted as empty entries; any other bad note fails the whole read.
    Status ReadWords(const std::string& deck, wordbank::WordList* out);

  private:
    std::string name_;
    CollectionReader collection_;
};

// The deck's words for the command line: `deck` names one, or may be empty when the package
// has only one; otherwise the error lists the decks to choose from.
Status ReadPackageWords(const std::string& path, const std::string& deck, wordbank::WordList* out);

}  // namespace lintora::anki

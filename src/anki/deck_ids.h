#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace lintora::anki {

// The ids a bank's deck carries, made from the bank's fingerprint and the words' serials, so
// that exporting the same bank again gives the same ids and Anki updates its notes instead of
// adding them twice.  A serial that a bank repeats is told apart by its occurrence (0 for the
// first word with that serial, 1 for the second, ...).
//
// Numeric ids look like the millisecond times Anki itself uses (it shows a note's id as the
// date it was added) and stay far below 2^53, which Anki's screens handle as numbers.
class DeckIds {
  public:
    explicit DeckIds(std::string fingerprint);

    // Each id is given out once per deck: a rare clash of two words' hashes moves the later
    // word's id up, the same way on every export of the same bank.
    int64_t NoteId(int32_t serial, int occurrence);
    int64_t CardId(int32_t serial, int occurrence, int template_ord);
    int64_t DeckId() const;
    std::string Guid(int32_t serial, int occurrence) const;
    // The MP3 of a word, unique in Anki's one media folder across banks and serials.
    std::string MediaName(int32_t serial, int occurrence) const;

  private:
    uint64_t Hash(std::string_view kind, int32_t serial, int occurrence) const;
    int64_t Unique(uint64_t hash, std::unordered_set<int64_t>* used);

    std::string fingerprint_;
    std::unordered_set<int64_t> note_ids_;
    std::unordered_set<int64_t> card_ids_;
};

}  // namespace lintora::anki

#pragma once

#include <string>
#include <vector>

namespace lintora::anki {

// Which fields of a note type give a bank word its parts (-1: none).
struct FieldRoles {
    int word = -1;
    int definition = -1;
    int phonetic = -1;
    int serial = -1;  // only our own note type has one
};

// By the fields' names (word/front, meaning/back/释义, ...), else the first two fields for word
// and definition; the phonetic comes from a field named for it or, failing that, from one whose
// texts (`samples`: a few notes' fields as plain text) look like IPA.
FieldRoles ChooseFieldRoles(const std::vector<std::string>& names,
                            const std::vector<std::vector<std::string>>& samples);

// A phonetic as decks write it, without the slashes or brackets around it.
std::string BarePhonetic(std::string text);

}  // namespace lintora::anki

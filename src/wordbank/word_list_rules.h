#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "wordbank/word_table.h"

namespace lintora::wordbank {

// What every word-list format shares, so that a word reads the same from each of them.

// A list as read: its words, and how many of its entries were left out because they hold no
// text at all (the unfilled rows a new document of KDE's trainers is saved with).
struct WordList {
    std::vector<Word> words;
    int32_t empty_entries = 0;
};

// Makes a bank word from the texts one list gives for it: the phonetic as lists carry it
// (Unicode IPA, stored as legacy codes only when they read back as exactly the same text, else
// kept as it is, as legacy codes are), the flag "0", "1" or empty (meaning "0").  Returns what
// is wrong with the word (a NUL byte, empty word, line breaks in word or phonetic, a field too
// long for the bank, a bad flag); *word is filled either way.
std::vector<std::string> WordFromListFields(std::string text, std::string_view phonetic,
                                            std::string definition, std::string flag, Word* word);

// The stored phonetic as lists carry it: Unicode IPA, or the stored codes themselves when the IPA
// would not read back to them (see IpaToPhonetic).
std::string PhoneticForList(std::string_view stored);

// The one-line error for a list with bad words: "NAME: 2 problems, nothing imported: A; B",
// naming at most 50 of them.  `problems` must not be empty.
Status ListProblemsError(std::string_view name, const std::vector<std::string>& problems);

}  // namespace lintora::wordbank

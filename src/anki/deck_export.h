#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/status.h"
#include "wordbank/word_table.h"

namespace lintora::anki {

// Anki decks (.apkg) made from banks.

struct DeckExportOptions {
    bool audio = false;    // an MP3 of each word, played by card 1
    bool reverse = false;  // card 2: from the definition to the word
    std::string voice;     // the words' voice (empty: the default)
    // Called after each word's sound is made, on the calling thread (the window lets its
    // events run there).
    std::function<void()> progress;
};

// True when the name ends in ".apkg" (any case).
bool IsAnkiPackageName(const std::string& path);

// The package of a bank's words: a deck named `deck_name`, ids from `fingerprint` (see
// DeckIds), `mp3s` (one per word, or none) as the media, notes modified at `now_ms`.
Status BuildPackage(const std::vector<wordbank::Word>& words, const std::string& deck_name,
                    const std::string& fingerprint, const std::vector<std::string>& mp3s,
                    bool reverse, int64_t now_ms, std::string* package);

// Writes every word of the bank at `bank` to the package file `package` (replaced whole or not
// at all).  The deck is named after the bank.
Status ExportBankToPackage(const std::string& bank, const std::string& package,
                           const DeckExportOptions& options);

}  // namespace lintora::anki

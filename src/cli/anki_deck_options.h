#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/status.h"
#include "wordbank/word_list_files.h"

namespace lintora::cli {

// The Anki side of `export` and `import`, which hand a DECK.apkg over to these.

// export BANK.wrd DECK.apkg [--audio] [--reverse] [--voice NAME]; `args` follow "export".
Status ExportAnkiDeck(std::vector<std::string> args);

// The notes of the package's one deck, or of `deck` when named, as a word list.
Status ReadAnkiDeck(const std::string& package, const std::optional<std::string>& deck,
                    const wordbank::WordListOptions& options, wordbank::WordList* list);

}  // namespace lintora::cli

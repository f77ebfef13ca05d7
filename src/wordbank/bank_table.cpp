#include "wordbank/word_table.h"

namespace lintora::wordbank {

// Placeholder until the Jet reader is linked in: banks cannot be opened yet.
Status OpenBankTable(const std::string& path, std::unique_ptr<WordTable>*) {
    return Status::NotSupported(path + ": reading bank files is not available yet");
}

}  // namespace lintora::wordbank

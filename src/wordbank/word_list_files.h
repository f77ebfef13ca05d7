#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "wordbank/word_list_kvtml.h"
#include "wordbank/word_table.h"

namespace lintora::wordbank {

// Word-list files in the forms the program reads and writes: KVTML (the name ends in ".kvtml")
// or CSV (tab-separated lists are read too).

bool IsKvtmlName(std::string_view path);

// Reads a word-list file: KVTML when the name says so or the content is XML, else CSV.  The
// languages matter only for KVTML; naming them for a CSV list is an error.
Status ReadWordListFile(const std::string& path, const KvtmlLanguages& languages,
                        std::vector<Word>* words);

// Every word of the bank at `bank`, in serial order.
Status ReadWholeBank(const std::string& bank, std::vector<Word>* words);

// Writes every word of the bank at `bank` to the list file `list`: KVTML with one lesson named
// after the bank when the name ends in ".kvtml", else CSV.  The file is replaced whole or not at
// all.
Status ExportBankToList(const std::string& bank, const std::string& list);

}  // namespace lintora::wordbank

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "wordbank/word_list_kvtml.h"
#include "wordbank/word_list_rules.h"
#include "wordbank/word_table.h"

namespace lintora::wordbank {

// Word-list files in the forms the program reads and writes, chosen by the name's extension
// (one table in word_list_files.cpp):
//   .kvtml       KVTML 2.0, as KDE's trainers keep their lists;
//   .txt, .tsv   the KDE trainers' text form: Title:/Author: lines, then word<TAB>definition;
//   .csv         the program's own five columns (word, phonetic, definition, flag, serial).
// Reading does not trust the name alone: any file whose content is XML is read as KVTML, and
// every other one as delimited text in any of the forms above (comma or tab, 2 to 5 columns).

// True when `path` ends in `extension` (".kvtml"), in any case.
bool HasExtension(std::string_view path, std::string_view extension);
bool IsKvtmlName(std::string_view path);

// The extensions of the lists ReadWordListFile reads (".csv", ".kvtml", ...), for file dialogs.
std::vector<std::string_view> ReadableListExtensions();

// What a reader may be told; each format uses what concerns it.
struct WordListOptions {
    KvtmlLanguages languages;  // KVTML only: naming them for a text list is an error
};

// Reads a word-list file into *list (words in serial order).
Status ReadWordListFile(const std::string& path, const WordListOptions& options,
                        WordList* list);

// Every word of the bank at `bank`, in serial order.
Status ReadWholeBank(const std::string& bank, std::vector<Word>* words);

// Writes every word of the bank at `bank` to the list file `list`, in the form its extension
// names (CSV for a name without a known one).  The list is titled after the bank.  The file
// is replaced whole or not at all.  *note, when given, receives what the form could not carry
// as it is (empty when nothing), for the caller to tell the learner.
Status ExportBankToList(const std::string& bank, const std::string& list,
                        std::string* note = nullptr);

}  // namespace lintora::wordbank

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "wordbank/word_table.h"

namespace lintora::wordbank {

// KVTML 2.0, the XML vocabulary format of KDE's trainers: identifiers (one per language, with a
// locale such as "en" and a name such as "English") and entries, each with one translation per
// identifier holding the text, a comment and a pronunciation.

// Which identifiers hold the words and the definitions, by locale ("de" also picks "de_DE");
// empty means the automatic choice described at ParseKvtml.
struct KvtmlLanguages {
    std::string word;
    std::string definition;
};

// Reads a KVTML 2.0 file (any encoding and entities as XML defines them) into words:
// - word: the text of the identifier whose locale begins with "en" or whose name is English,
//   else of the first identifier;
// - definition: the text of the identifier whose locale begins with "zh" or whose name is
//   Chinese (or 中文), else of the first other identifier; in a one-language file, the comment
//   of the word's translation;
// - phonetic: the word's pronunciation, read as word lists read it (see WordFromListFields);
// - flag: "1" exactly when the entry holds <inquery>true</inquery>;
// - serial: 1..N in the order of the entries.
// Every entry without a word (or with a word the bank cannot hold) is named, by its id, in one
// error; *words is then left empty.  A file that is not KVTML 2.0 gets an error saying so.
Status ParseKvtml(std::string_view file_bytes, std::string_view display_name,
                  const KvtmlLanguages& languages, std::vector<Word>* words);

// The words as a KVTML 2.0 document (UTF-8) with the identifiers English ("en") and Chinese
// ("zh_CN"), one entry per word in the given order, the IPA as pronunciation,
// <inquery>true</inquery> on new words, and one lesson named `lesson` holding every entry.
// ParseKvtml reads it back to the same words when their serials run 1..N.  Fails, naming the
// serial, on a character that XML cannot carry (control characters).
Status FormatKvtml(const std::vector<Word>& words, std::string_view lesson, std::string* xml);

// True when the file looks like XML (after an optional byte-order mark and white space it begins
// with "<"), which no word list in CSV form does.
bool LooksLikeXml(std::string_view file_bytes);

}  // namespace lintora::wordbank

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "wordbank/word_list_rules.h"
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

// Reads a KVTML 2.0 file (any encoding and internal entities as XML defines them; undefined
// and external entities are errors, never read) into list->words, in serial order:
// - word: the text of the identifier whose locale begins with "en" or whose name is English,
//   else of the first identifier;
// - definition: the text of the identifier whose locale begins with "zh" or whose name is
//   Chinese (or 中文), else of the first other identifier; in a one-language file, the comment
//   of the word's translation;
// - texts are trimmed of white space at both ends (pretty-printed files indent them), unless
//   the element says xml:space="preserve";
// - phonetic: the word's pronunciation, read as word lists read it (see WordFromListFields);
// - flag: "1" when the entry holds <inquery>true</inquery> or sits in the lesson "生词";
// - serial: the one a translation's comment "序号 N" carries; entries without one (or with one
//   taken by an earlier entry) get the next after the largest, in file order, so a list
//   without any is numbered 1..N.
// Entries with nothing in any language (the unfilled rows KDE's trainers save) are left out and
// counted in list->empty_entries.  Every other entry without a word (or with a word the bank
// cannot hold) is named, by its id and its column's name, in one error; list->words is then
// empty.  A file that is not KVTML 2.0 gets an error saying so.
Status ParseKvtml(std::string_view file_bytes, std::string_view display_name,
                  const KvtmlLanguages& languages, WordList* list);

// The words as a KVTML 2.0 document (UTF-8) with the identifiers English ("en") and Chinese
// ("zh_CN"), one entry per word in the given order, the IPA as pronunciation, one lesson named
// `lesson`.  Marks and serials are written so that they survive a save in KWordQuiz or Parley,
// which drop <inquery> and number entries anew: a marked word has <inquery>true</inquery> and
// sits in the lesson "生词" inside that lesson; each entry's id is its serial, and its word's
// comment says "序号 N".  ParseKvtml reads it back to the same words.  Fails, naming the
// serial, on a character that XML cannot carry (control characters).
Status FormatKvtml(const std::vector<Word>& words, std::string_view lesson, std::string* xml);

// True when the file looks like XML (after an optional byte-order mark and white space it begins
// with "<"), which no word list in CSV form does.
bool LooksLikeXml(std::string_view file_bytes);

}  // namespace lintora::wordbank

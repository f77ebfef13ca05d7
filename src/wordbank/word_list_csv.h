#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "wordbank/word_table.h"

namespace lintora::wordbank {

// Word lists are the text form of a bank: one word a row with the columns word, phonetic,
// definition and the optional flag and serial, comma- or tab-separated.
//
// Reading (ParseWordList):
// - Encoding: as the file was written (see DecodeListText): UTF-8, GBK/GB18030 or UTF-16 with
//   its byte-order mark; a line in another encoding than the rest of the file is named.
// - A first row made of column names (Chinese 序号 单词 音标 释义 过滤 or English serial, word,
//   phonetic, definition, flag and a few synonyms, any case, any order) is a header; without
//   one the columns are word, phonetic, definition, [flag], [serial].
// - Flag: empty means "0"; only "0" and "1" are accepted.  Serials: positive, unique, given for
//   every row or for none (then 1..N in file order).  Phonetic: Unicode IPA, stored as legacy
//   codes (IpaToPhonetic) when they convert back to exactly the same text, else stored as it
//   is (so is a value that is already legacy codes).  A NUL byte in any field is an error.
//   Empty phonetic and definition are allowed; an empty word is not.  Blank lines are skipped.  Unquoted fields are
//   trimmed of spaces; quoted fields are kept exactly.
// - Every bad row is reported, with its line number, in one error (one line of text, at most
//   50 rows named); *words is then left empty.
Status ParseWordList(std::string_view file_bytes, std::string_view display_name,
                     std::vector<Word>* words);

// The list as UTF-8 CSV (no byte-order mark, CR LF line ends, which spreadsheet programs and the
// legacy tools expect) with the header word,phonetic,definition,flag,serial.  Phonetics are
// written as Unicode IPA, except a stored value whose IPA would not read back to the same codes
// (see IpaToPhonetic), which is written as its codes.  ParseWordList reads the result back to
// the same words for any non-empty list it could have produced.
std::string FormatWordListCsv(const std::vector<Word>& words);

}  // namespace lintora::wordbank

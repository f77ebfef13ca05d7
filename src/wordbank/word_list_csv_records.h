#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace lintora::wordbank {

// One field of a delimited text record.  Quoted fields are taken exactly as written; callers
// trim unquoted ones.
struct CsvField {
    std::string text;
    bool quoted = false;
};

struct CsvRecord {
    int line = 0;  // physical line (1-based) on which the record starts
    std::vector<CsvField> fields;
};

// Tab when the first line holds a tab outside quotes, else comma.
char DetectDelimiter(std::string_view text);

// Splits UTF-8 text into records (RFC 4180 quoting: doubled quotes, delimiters and line breaks
// inside quotes).  Records end at CR LF, LF or a lone CR.  A quote inside an unquoted field is
// an ordinary character.  Fails, naming the line, on a quote that is never closed or text
// right after a closing quote.
Status SplitCsvRecords(std::string_view text, char delimiter, std::string_view display_name,
                       std::vector<CsvRecord>* records);

}  // namespace lintora::wordbank

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lintora::wordbank {

// The columns of a text list, and the names a header row may give them.
enum Column { kWord, kPhonetic, kDefinition, kFlag, kSerial, kColumnCount };

// The column a header cell names (after trimming blanks, in any case of ASCII letters: 单词,
// word, Meaning, IPA ...), or nothing.
std::optional<Column> ColumnFromName(std::string_view cell);

// The text without spaces and tabs at either end, as unquoted fields are read.
std::string TrimBlanks(std::string_view s);

}  // namespace lintora::wordbank

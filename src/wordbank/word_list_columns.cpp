/*
 * Maps header cells of a text list to columns. A cell is trimmed of spaces and tabs, lower-cased
 * in its ASCII letters, then looked up in a fixed table of Chinese and English names.
 */
#include "wordbank/word_list_columns.h"

#include <algorithm>
#include <cctype>

namespace lintora::wordbank {
namespace {

// Names accepted in a header row, compared after trimming and lower-casing ASCII letters.
struct ColumnName {
    std::string_view name;
    Column column;
};
// The names are stored already trimmed and lower-cased, and each appears once, so the lookup can
// stop at the first equal entry. Multi-word names such as "new word" must match their inner
// spacing exactly.
constexpr ColumnName kColumnNames[] = {
    {"单词", kWord},
    {"词汇", kWord},
    {"英文", kWord},
    {"word", kWord},
    {"words", kWord},
    {"headword", kWord},
    {"english", kWord},
    {"音标", kPhonetic},
    {"phonetic", kPhonetic},
    {"phonetics", kPhonetic},
    {"ipa", kPhonetic},
    {"pronunciation", kPhonetic},
    {"释义", kDefinition},
    {"词义", kDefinition},
    {"中文", kDefinition},
    {"解释", kDefinition},
    {"definition", kDefinition},
    {"meaning", kDefinition},
    {"chinese", kDefinition},
    {"translation", kDefinition},
    {"过滤", kFlag},
    {"生词", kFlag},
    {"标记", kFlag},
    {"flag", kFlag},
    {"new", kFlag},
    {"new word", kFlag},
    {"序号", kSerial},
    {"编号", kSerial},
    {"serial", kSerial},
    {"no", kSerial},
    {"no.", kSerial},
    {"number", kSerial},
    {"#", kSerial},
};

}  // namespace

std::optional<Column> ColumnFromName(std::string_view cell) {
    // Only bytes that tolower changes are altered. "Meaning " becomes "meaning", while 单词 passes
    // through unchanged.
    std::string key = TrimBlanks(cell);
    std::transform(key.begin(), key.end(), key.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    for (const ColumnName& n : kColumnNames) {
        if (n.name == key) return n.column;
    }
    return std::nullopt;
}

// Only spaces and tabs are removed. CR or LF at either end are kept.
std::string TrimBlanks(std::string_view s) {
    const auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace lintora::wordbank

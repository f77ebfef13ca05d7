#include "wordbank/word_list_encoding.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/text_encoding.h"
#include "wordbank/word_list_columns.h"
#include "wordbank/word_list_csv_records.h"
#include "wordbank/word_list_kde_text.h"
#include "wordbank/word_list_rules.h"

namespace lintora::wordbank {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

enum class Reading {
    kAscii,    // the same in both
    kUtf8,     // UTF-8 only, or both with Chinese only in the UTF-8 reading
    kGbk,      // GBK only, or both with Chinese only in the GBK reading
    kEither,   // both, and neither reading tells
    kNeither,  // not valid in either
};

struct Line {
    int number = 0;
    std::string_view bytes;
    Reading reading = Reading::kAscii;
};

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

// Chinese, Japanese and Korean script, their punctuation and full-width forms: what a definition
// for our learners holds and a misread of Latin text does not.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Whether valid UTF-8 text holds such a character.
bool HasCjk(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const auto b = [&](size_t k) { return static_cast<uint8_t>(utf8[i + k]) & 0x3F; };
        const uint8_t lead = static_cast<uint8_t>(utf8[i]);
        if (lead < 0x80) {
            ++i;
        } else if (lead < 0xE0) {
            i += 2;
        } else if (lead < 0xF0) {
            if (i + 2 < utf8.size() && IsCjk(((lead & 0x0Fu) << 12) | (b(1) << 6) | b(2))) {
                return true;
            }
            i += 3;
        } else {
            if (i + 3 < utf8.size() &&
                IsCjk(((lead & 0x07u) << 18) | (b(1) << 12) | (b(2) << 6) | b(3))) {
                return true;
            }
            i += 4;
        }
    }
    return false;
}

// A line's fields, split at the delimiter without regard to quotes: near enough to find a
// column.  A CR of a CR LF line end is left out.
std::vector<std::string_view> RoughFields(std::string_view line, char delimiter) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t at = line.find(delimiter, start);
        fields.push_back(line.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return fields;
        start = at + 1;
    }
}

// Where a line's definition is: its field in the definition column; the whole line when it has
// one field (a line inside a quoted definition); every field but the first when the list's
// header names no definition column.  Called for every line, so it walks without allocating.
std::string_view DefinitionPart(std::string_view line, char delimiter,
                                std::optional<size_t> column) {
    size_t start = line.find(delimiter);
    if (start == std::string_view::npos) return line;
    if (!column) return line.substr(start + 1);
    if (*column == 0) return line.substr(0, start);
    for (size_t k = 1; k < *column; ++k) {
        start = line.find(delimiter, start + 1);
        if (start == std::string_view::npos) return {};
    }
    const size_t end = line.find(delimiter, start + 1);
    return line.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
}

// The line as UTF-8 and as GBK, each where it is valid in that.
std::vector<std::string> Readings(std::string_view line, StrictDecoder* gbk) {
    std::vector<std::string> readings;
    if (IsValidUtf8(line)) readings.emplace_back(line);
    if (std::optional<std::string> as_gbk = gbk->Decode(line)) readings.push_back(*as_gbk);
    return readings;
}

// The column of the definitions, found as the list's reader finds its layout: from a header
// row's names (in either reading), else the second field of a two-column list and the third of
// any other; nothing when a header names none.  Blank lines and the title lines of the
// trainers' text form are passed over.
std::optional<size_t> DefinitionColumn(const std::vector<Line>& lines, char delimiter,
                                       StrictDecoder* gbk) {
    for (const Line& line : lines) {
        const std::vector<std::string> readings = Readings(line.bytes, gbk);
        std::optional<size_t> positional;
        for (const std::string& reading : readings) {
            std::vector<std::string_view> fields = RoughFields(reading, delimiter);
            while (fields.size() > 2 && TrimBlanks(fields.back()).empty()) fields.pop_back();
            const bool blank = std::all_of(fields.begin(), fields.end(), [](std::string_view f) {
                return TrimBlanks(f).empty();
            });
            if (blank || (IsKdeTextHeaderLabel(TrimBlanks(fields[0])) && fields.size() <= 2)) {
                positional.reset();
                break;
            }
            std::optional<size_t> definition;
            int names = 0;
            for (size_t k = 0; k < fields.size(); ++k) {
                const std::optional<Column> column = ColumnFromName(fields[k]);
                names += column.has_value();
                if (column == kDefinition) definition = k;
            }
            if (names >= 2) return definition;
            positional = fields.size() == 2 ? 1 : 2;
        }
        if (positional) return positional;
    }
    return 2;
}

Reading ReadingOf(std::string_view line, char delimiter, std::optional<size_t> column,
                  StrictDecoder* gbk) {
    if (IsAscii(line)) return Reading::kAscii;
    const bool utf8 = IsValidUtf8(line);
    if (utf8 && HasCjk(DefinitionPart(line, delimiter, column))) return Reading::kUtf8;
    const std::optional<std::string> as_gbk = gbk->Decode(line);
    if (!utf8) return as_gbk ? Reading::kGbk : Reading::kNeither;
    if (as_gbk && HasCjk(DefinitionPart(*as_gbk, delimiter, column))) return Reading::kGbk;
    return Reading::kEither;
}

std::vector<Line> SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    int number = 1;
    for (size_t start = 0; start <= bytes.size(); ++number) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        lines.push_back({number, bytes.substr(start, end - start)});
        start = end + 1;
    }
    return lines;
}

// Why a line valid in neither encoding is: a UTF-16 surrogate written as UTF-8 (by a converter
// that met a lone one) is named as such.
std::string NeitherReason(std::string_view line) {
    for (size_t i = 0; i + 2 < line.size(); ++i) {
        const auto b = [&](size_t k) { return static_cast<uint8_t>(line[i + k]); };
        if (b(0) == 0xED && b(1) >= 0xA0 && b(1) <= 0xBF && b(2) >= 0x80 && b(2) <= 0xBF) {
            return "holds a lone UTF-16 surrogate written as UTF-8, which is no character";
        }
    }
    return "text is neither UTF-8 nor GBK/GB18030";
}

Status DecodeUtf16(std::string_view bytes, std::string_view name, std::string* text) {
    const bool big_endian = bytes.starts_with("\xFE\xFF");
    int line = 0;
    std::optional<std::string> decoded = Utf16ToUtf8(bytes.substr(2), big_endian, &line);
    if (!decoded) {
        return Status::InvalidArgument(std::string(name) + " line " + std::to_string(line) +
                                       ": not valid UTF-16 (a lone surrogate or a cut-off "
                                       "character)");
    }
    *text = std::move(*decoded);
    return Status::Ok();
}

}  // namespace

Status DecodeListText(std::string_view bytes, std::string_view name, std::string* text) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return DecodeUtf16(bytes, name, text);
    }
    const bool bom = bytes.starts_with(kUtf8Bom);
    if (bom) bytes.remove_prefix(kUtf8Bom.size());
    const char delimiter = DetectDelimiter(bytes);  // ASCII; GBK's second bytes are above it
    std::vector<Line> lines = SplitLines(bytes);

    // Most lists are UTF-8 with Chinese definitions: no line needs a second reading then.
    StrictDecoder gbk(kGbkEncoding);
    const std::optional<size_t> column = DefinitionColumn(lines, delimiter, &gbk);
    int utf8_lines = 0, gbk_lines = 0;
    Reading first = Reading::kEither;
    for (Line& line : lines) {
        line.reading = bom ? (IsValidUtf8(line.bytes) ? Reading::kUtf8 : Reading::kNeither)
                           : ReadingOf(line.bytes, delimiter, column, &gbk);
        utf8_lines += line.reading == Reading::kUtf8;
        gbk_lines += line.reading == Reading::kGbk;
        if (first == Reading::kEither &&
            (line.reading == Reading::kUtf8 || line.reading == Reading::kGbk)) {
            first = line.reading;
        }
    }
    // The file's encoding is its lines', or most of its lines'; a tie goes to the first.
    const bool is_gbk = gbk_lines > utf8_lines || (gbk_lines == utf8_lines && first == Reading::kGbk);

    std::vector<std::string> bad;
    for (const Line& line : lines) {
        std::string why;
        if (line.reading == Reading::kNeither) {
            why = bom ? "not valid UTF-8 although the file starts with a UTF-8 byte-order mark"
                      : NeitherReason(line.bytes);
        } else if (line.reading == (is_gbk ? Reading::kUtf8 : Reading::kGbk)) {
            why = is_gbk ? "in UTF-8, while the rest of the file is GBK"
                         : "in GBK, while the rest of the file is UTF-8";
        }
        if (!why.empty()) {
            bad.push_back(std::string(name) + " line " + std::to_string(line.number) + ": " + why);
        }
    }
    if (!bad.empty()) return ListProblemsError(name, bad);
    if (!is_gbk) {
        *text = std::string(bytes);
        return Status::Ok();
    }
    std::optional<std::string> decoded = gbk.Decode(bytes);
    if (!decoded) {  // every line is valid GBK, so only a cut-off file end can fail
        return Status::InvalidArgument(std::string(name) + ": text is neither UTF-8 nor GBK/GB18030");
    }
    *text = std::move(*decoded);
    return Status::Ok();
}

}  // namespace lintora::wordbank

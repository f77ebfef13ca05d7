/*
 * Reads word lists into Word values and writes words back out as CSV. ParseWordList decodes the
 * bytes, detects the delimiter, and splits the text into records. The first meaningful row fixes
 * the column layout, either as a header or, without one, by field count. Each later row then goes
 * through ReadRow, MakeWord and the serial checks. Every problem is collected with its line
 * number, and words are returned only if there were none. FormatWordListCsv writes a header that
 * ReadHeader recognises and quotes any field that splitting or trimming would otherwise change.
 */
#include "wordbank/word_list_csv.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "wordbank/word_list_columns.h"
#include "wordbank/word_list_csv_records.h"
#include "wordbank/word_list_encoding.h"
#include "wordbank/word_list_kde_text.h"
#include "wordbank/word_list_rules.h"

namespace lintora::wordbank {
namespace {

// The titles are in Column enum order, so index k names column k. Each title is also a name
// ColumnFromName accepts, so the written first line is read back as a header.
constexpr std::array<std::string_view, kColumnCount> kColumnTitles = {
    "word", "phonetic", "definition", "flag", "serial"};

// A quoted field keeps its spaces exactly. An unquoted field loses spaces and tabs at both ends,
// the way SplitCsvRecords leaves them in.
std::string FieldText(const CsvField& field) {
    return field.quoted ? field.text : TrimBlanks(field.text);
}

// Covers an empty line, which splits into one empty field, and rows such as " , ," whose fields
// all trim to nothing.
bool IsBlank(const CsvRecord& record) {
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const CsvField& f) { return FieldText(f).empty(); });
}

// Column layout: the column of each field position, or nothing for an ignored empty position.
using Layout = std::vector<std::optional<Column>>;

// The layouts of a list without a header row, told apart by the first row's field count.
const Layout kTwoColumns = {kWord, kDefinition};
// The positional layout has one entry per column. Shorter rows fill a prefix of it, leaving flag
// and serial empty.
const Layout kPositional = {kWord, kPhonetic, kDefinition, kFlag, kSerial};

// The number of fields of a row, not counting empty ones after the first `keep`.
size_t FieldCount(const CsvRecord& record, size_t keep) {
    // Trimming never goes below `keep`. For the fields "a", "b", "", "" the count is 2 with keep 2
    // but 3 with keep 3.
    size_t count = record.fields.size();
    while (count > keep && FieldText(record.fields[count - 1]).empty()) --count;
    return count;
}

// One of the Title:/Author: lines KDE's trainers begin their text lists with.
bool IsKdeTextHeader(const CsvRecord& record) {
    // The label must be in the first field, with at most one non-empty value after it. For
    // example, "Title:,My list,," counts 2 fields and is skipped.
    return !record.fields.empty() && IsKdeTextHeaderLabel(FieldText(record.fields[0])) &&
           FieldCount(record, 1) <= 2;
}

// Reads a header row; returns false when the record is not one (fewer than two column names).
bool ReadHeader(const CsvRecord& record, Layout* layout, std::vector<std::string>* problems) {
    // At least two names must be known. This keeps a data row that happens to start with one
    // column name, such as "new,新的", from being taken as a header.
    int known = 0;
    for (const CsvField& f : record.fields) known += ColumnFromName(f.text).has_value();
    if (known < 2) return false;
    // Every header position gets a layout entry, even an empty or unknown one (nothing). This
    // keeps later rows aligned while ReadRow drops those fields. An empty header cell is not
    // reported; an unknown name is.
    std::array<bool, kColumnCount> seen{};
    for (const CsvField& f : record.fields) {
        const std::string name = TrimBlanks(f.text);
        const std::optional<Column> column = ColumnFromName(name);
        if (!column && !name.empty()) {
            problems->push_back("unknown column \"" + name + "\"");
        } else if (column && seen[*column]) {
            problems->push_back("column \"" + name + "\" appears twice");
        }
        if (column) seen[*column] = true;
        layout->push_back(column);
    }
    // The header is still accepted without a word column. The reported problem makes the whole
    // parse fail.
    if (!seen[kWord]) problems->push_back("the header has no word column (单词 or word)");
    return true;
}

// One text per column. Columns the layout never fills stay empty, which the word and serial checks
// treat as not given.
struct RowValues {
    std::array<std::string, kColumnCount> cells;
};

// Places the fields of a data row into columns: by the header, or without one by position
// (word, definition in a two-column list; word, phonetic, definition, flag, serial otherwise).
bool ReadRow(const CsvRecord& record, const Layout& layout, bool has_header, RowValues* row,
             std::string* problem) {
    // Trailing empty fields (a trailing delimiter) are ignored.
    const size_t count = FieldCount(record, has_header ? layout.size() : std::min<size_t>(
                                                                              layout.size(), 3));
    // With a header, the row must have exactly as many fields as the header once trailing empties
    // beyond it are dropped. For a three-column header, "a,b,c,," passes and "a,b" fails.
    if (has_header && count != layout.size()) {
        *problem = "expected " + std::to_string(layout.size()) + " fields, found " +
                   std::to_string(count);
        return false;
    }
    // The two fixed layouts are distinct objects, so comparing addresses tells which one the first
    // row chose.
    if (!has_header && &layout == &kTwoColumns && count != 2) {
        *problem = "expected 2 fields (word, definition) as in the list's first row, found " +
                   std::to_string(count);
        return false;
    }
    // Trailing empties are trimmed only down to three fields, so "a,,b,," counts 3 and reads as
    // word "a" with definition "b".
    if (!has_header && &layout == &kPositional && (count < 3 || count > kColumnCount)) {
        *problem = "expected 3 to 5 fields (word, phonetic, definition, flag, serial), found " +
                   std::to_string(count);
        return false;
    }
    // Positions whose header cell named no column are skipped, so their text is discarded.
    for (size_t k = 0; k < count; ++k) {
        if (!layout[k]) continue;
        row->cells[*layout[k]] = FieldText(record.fields[k]);
    }
    return true;
}

// Digits only, so signs, spaces and "1.0" are rejected. from_chars reports "2147483648" as out of
// range, and value <= 0 rejects "0" and "000".
std::optional<int32_t> ParseSerial(const std::string& text) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

// Checks one row and turns it into a word; returns the reasons it is bad, if any.
std::vector<std::string> MakeWord(const RowValues& row, Word* word) {
    // The serial is not passed here; the caller checks it separately against the other rows.
    return WordFromListFields(row.cells[kWord], row.cells[kPhonetic], row.cells[kDefinition],
                              row.cells[kFlag], word);
}

std::string QuoteIfNeeded(std::string_view s) {
    // Comma and tab are both quoted because the reader may detect either delimiter. Edge spaces
    // are quoted because an unquoted field would be trimmed. Quotes are doubled, so a"b is written
    // as "a""b".
    const bool needs_quotes = s.find_first_of(",\t\"\r\n") != std::string_view::npos ||
                              (!s.empty() && (s.front() == ' ' || s.back() == ' '));
    if (!needs_quotes) return std::string(s);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace

Status ParseWordList(std::string_view file_bytes, std::string_view display_name,
                     std::vector<Word>* words) {
    // The output is cleared first, so on every error return the caller holds no words.
    words->clear();
    const std::string name(display_name);
    std::string text;
    LINTORA_RETURN_IF_ERROR(DecodeListText(file_bytes, display_name, &text));
    std::vector<CsvRecord> records;
    // One delimiter, chosen from the first line, applies to the whole file.
    LINTORA_RETURN_IF_ERROR(SplitCsvRecords(text, DetectDelimiter(text), display_name, &records));

    std::vector<std::string> bad;  // "name line N: reason"
    const auto report = [&](int line, const std::string& reason) {
        bad.push_back(name + " line " + std::to_string(line) + ": " + reason);
    };

    Layout header;
    // Title lines are skipped only before the layout is set; afterwards they are read as data
    // rows.
    const Layout* layout = nullptr;  // set by the first row that is not a title line
    std::vector<Word> result;
    std::vector<bool> serial_given;
    std::set<int32_t> serials_seen;
    for (const CsvRecord& record : records) {
        if (IsBlank(record)) continue;
        if (!layout) {
            if (IsKdeTextHeader(record)) continue;
            std::vector<std::string> problems;
            if (ReadHeader(record, &header, &problems)) {
                layout = &header;
                for (const std::string& p : problems) report(record.line, p);
                continue;
            }
            // Without a header, the first row is data, and its field count picks the layout.
            // Exactly 2 fields, after dropping trailing empties, means word and definition;
            // anything else means the positional columns.
            layout = FieldCount(record, 2) == 2 ? &kTwoColumns : &kPositional;
        }
        RowValues row;
        std::string problem;
        // A layout that points at `header` is the only sign that the list had a header row.
        if (!ReadRow(record, *layout, layout == &header, &row, &problem)) {
            report(record.line, problem);
            continue;
        }
        Word word;
        std::vector<std::string> problems = MakeWord(row, &word);
        const std::string& serial_text = row.cells[kSerial];
        if (!serial_text.empty()) {
            if (const std::optional<int32_t> serial = ParseSerial(serial_text)) {
                word.serial = *serial;
                // The set records every parsed serial, even from rows that also have other
                // problems, so the second use of a number is reported on the later row.
                if (!serials_seen.insert(*serial).second) {
                    problems.push_back("serial " + serial_text + " is used twice");
                }
            } else {
                problems.push_back("serial must be a whole number from 1 to 2147483647 (found \"" +
                                   serial_text + "\")");
            }
        }
        for (const std::string& p : problems) report(record.line, p);
        // A row with any problem is left out. `result` and `serial_given` grow together, so their
        // sizes stay equal.
        if (!problems.empty()) continue;
        result.push_back(std::move(word));
        serial_given.push_back(!serial_text.empty());
    }

    // Serials come from the file for every row or for none.
    const size_t given = std::count(serial_given.begin(), serial_given.end(), true);
    // Only accepted words are counted. Three words where two carry serials give "serial is given
    // for 2 of 3 words".
    if (given != 0 && given != result.size()) {
        bad.push_back(name + ": serial is given for " + std::to_string(given) + " of " +
                      std::to_string(result.size()) + " words; give it for all or none");
    }
    // Problems take precedence. "holds no words" is reported only when nothing else went wrong,
    // such as a file of blank or title lines.
    if (bad.empty() && result.empty()) {
        return Status::InvalidArgument(name + ": holds no words");
    }
    if (!bad.empty()) return ListProblemsError(name, bad);
    // Without serials in the file, the accepted words are numbered 1..N in file order.
    if (given == 0) {
        for (size_t k = 0; k < result.size(); ++k) result[k].serial = static_cast<int32_t>(k + 1);
    }
    *words = std::move(result);
    return Status::Ok();
}

std::string FormatWordListCsv(const std::vector<Word>& words) {
    std::string out;
    // Writes the header line word,phonetic,definition,flag,serial.
    for (size_t k = 0; k < kColumnTitles.size(); ++k) {
        if (k) out += ',';
        out += kColumnTitles[k];
    }
    out += "\r\n";
    for (const Word& w : words) {
        // The serial is written bare because it is only digits. The phonetic goes through
        // PhoneticForList before quoting.
        out += QuoteIfNeeded(w.word) + ',' + QuoteIfNeeded(PhoneticForList(w.phonetic)) + ',' +
               QuoteIfNeeded(w.definition) + ',' + QuoteIfNeeded(w.flag) + ',' +
               std::to_string(w.serial) + "\r\n";
    }
    return out;
}

}  // namespace lintora::wordbank

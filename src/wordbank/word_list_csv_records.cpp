/*
 * Splits decoded list text into records of fields. DetectDelimiter picks tab or comma by looking
 * only at the first line. SplitCsvRecords then walks the text once with a single index, building
 * fields and records. It counts lines as it goes, so each record carries the line it began on and
 * each error names a line. Quoted fields may span lines and contain doubled quotes. Unquoted
 * fields keep their spaces for the caller to trim.
 */
#include "wordbank/word_list_csv_records.h"

namespace lintora::wordbank {

char DetectDelimiter(std::string_view text) {
    bool in_quotes = false;
    // Any tab outside quotes on the first line wins over commas, so "a,b\tc" gives a tab. Empty
    // text, or a first line without a tab, gives a comma.
    for (char c : text) {
        if (c == '"') {
            in_quotes = !in_quotes;  // a doubled quote toggles twice, which is harmless here
        } else if (!in_quotes && (c == '\n' || c == '\r')) {
            break;
        } else if (!in_quotes && c == '\t') {
            return '\t';
        }
    }
    return ',';
}

Status SplitCsvRecords(std::string_view text, char delimiter, std::string_view display_name,
                       std::vector<CsvRecord>* records) {
    records->clear();
    int line = 1;
    size_t i = 0;
    const size_t n = text.size();
    // Consumes a line break at text[i] (CR LF, LF or CR) and counts it.
    const auto take_line_break = [&]() {
        // CR LF is taken as one break, so a Windows line end advances the line count once.
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        ++i;
        ++line;
    };
    const auto is_break = [&](size_t k) { return text[k] == '\n' || text[k] == '\r'; };

    while (i < n) {
        CsvRecord record;
        // The record is tagged with the line where it starts, even if a quoted field carries it
        // onto later lines.
        record.line = line;
        while (true) {
            CsvField field;
            // Spaces before an opening quote are tolerated (", \"x\"" as some tools write).
            size_t after_spaces = i;
            while (after_spaces < n && text[after_spaces] == ' ') ++after_spaces;
            // When no quote follows the spaces, i stays put. The spaces then become part of the
            // unquoted field and are trimmed later.
            if (after_spaces < n && text[after_spaces] == '"') i = after_spaces;
            if (i < n && text[i] == '"') {
                // The opening line is kept for the error message, because `line` advances while
                // the field spans breaks.
                const int quote_line = line;
                field.quoted = true;
                ++i;
                while (true) {
                    if (i >= n) {
                        return Status::InvalidArgument(std::string(display_name) + " line " +
                                                       std::to_string(quote_line) +
                                                       ": quoted field is never closed");
                    }
                    if (text[i] == '"') {
                        // A doubled quote inside a quoted field stands for one quote character.
                        if (i + 1 < n && text[i + 1] == '"') {
                            field.text += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // An LF or a lone CR counts a line, but the CR of a CR LF pair does not, so
                    // each break counts once. The break characters themselves are kept in the
                    // field text.
                    if (text[i] == '\n' ||
                        (text[i] == '\r' && !(i + 1 < n && text[i + 1] == '\n'))) {
                        ++line;
                    }
                    field.text += text[i++];
                }
                // Spaces after a closing quote are tolerated; anything else is an error.
                while (i < n && text[i] == ' ') ++i;
                // Text after the closing quote, as in "ab"c, is an error. Only a delimiter, a line
                // break or the end of the text may follow.
                if (i < n && text[i] != delimiter && !is_break(i)) {
                    return Status::InvalidArgument(std::string(display_name) + " line " +
                                                   std::to_string(line) +
                                                   ": unexpected text after a closing quote");
                }
            } else {
                while (i < n && text[i] != delimiter && !is_break(i)) field.text += text[i++];
            }
            record.fields.push_back(std::move(field));
            // After a trailing delimiter, the next pass reads nothing before the break, so "a,"
            // yields a final empty field, which FieldCount ignores.
            if (i < n && text[i] == delimiter) {
                ++i;
                continue;
            }
            // Text that ends without a line break still ends its last record here. Text that ends
            // with a break produces no extra empty record, because the outer loop stops at the
            // end.
            if (i < n) take_line_break();
            break;
        }
        // A blank line becomes a record with one empty field. Skipping it is left to the caller.
        records->push_back(std::move(record));
    }
    return Status::Ok();
}

}  // namespace lintora::wordbank

/*
 * Implements WordSet, a cursor over the rows of a bank's word table that a parsed query selects.
 * Open parses the query, checks the table name and filters the row summaries from
 * WordTable::ListRows by range and flag. It then orders them by serial and keeps only each row's
 * key and serial; later field reads and flag writes reach the shared table through those keys.
 * position_ indexes keys_, with -1 meaning BOF and RecordCount() meaning EOF. The move, read and
 * write methods refuse a closed set.
 */
#include "wordbank/word_set.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

#include "wordbank/word_bank_file.h"
#include "wordbank/word_query.h"

namespace lintora::wordbank {
namespace {

// Lengths must be equal first; then each byte is compared after std::tolower, so only letters that
// function folds match without regard to case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The word table may be named either way in a bank; a query names it by either name.
bool NamesWordTable(std::string_view name) {
    return SameNameIgnoringCase(name, kWordTable) || SameNameIgnoringCase(name, kLegacyWordTable);
}

// Every test the query has must pass. The range is inclusive: with 5..10, serial 10 passes and 11
// fails. A row with no serial fails any range, a row with no flag fails any flag test, and a query
// with neither test selects every row.
bool Matches(const WordQuery& q, const RowSummary& row) {
    if (q.range) {
        if (!row.serial || *row.serial < q.range->start || *row.serial > q.range->end) {
            return false;
        }
    }
    if (q.flag && (!row.flag || *row.flag != *q.flag)) return false;
    return true;
}

// Strips the brackets a caller may keep around a field name: "[单词]" reads as "单词".
std::string_view BareFieldName(std::string_view name) {
    // Only a name bracketed at both ends is stripped: "[单词" stays as it is, and "[]" becomes
    // empty.
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
        return name.substr(1, name.size() - 2);
    }
    return name;
}

}  // namespace

// The default opener is OpenBankTable, which reads real bank files.
WordSet::WordSet() : WordSet(OpenBankTable) {}

WordSet::WordSet(TableOpener opener) : opener_(std::move(opener)) {}

Status WordSet::Open(std::string_view query, std::string_view connection) {
    // Closing first means every early return below leaves the set closed instead of still showing
    // the previous selection.
    Close();
    const std::string path = BankPathFromConnection(connection);
    if (path.empty()) {
        return Status::InvalidArgument("connection text names no bank: " + std::string(connection));
    }
    // Parse first: a bad query must not open (or lock) the file.
    WordQuery parsed;
    LINTORA_RETURN_IF_ERROR(ParseWordQuery(query, &parsed));
    std::unique_ptr<WordTable> table;
    // The table overload parses the query again; this pass only keeps a malformed query away from
    // the opener.
    LINTORA_RETURN_IF_ERROR(opener_(path, &table));
    return Open(query, std::shared_ptr<WordTable>(std::move(table)));
}

Status WordSet::Open(std::string_view query, std::shared_ptr<WordTable> table) {
    Close();
    WordQuery q;
    LINTORA_RETURN_IF_ERROR(ParseWordQuery(query, &q));
    // The name is checked only against the two known table names, without regard to case; the
    // table object itself is not consulted.
    if (!NamesWordTable(q.table)) {
        return Status::NotFound("query: no table '" + q.table + "' in the bank");
    }
    std::vector<RowSummary> rows;
    // If ListRows fails, the method returns with table_ still null, so the set stays closed.
    LINTORA_RETURN_IF_ERROR(table->ListRows(&rows));
    std::vector<RowSummary> selected;
    selected.reserve(rows.size());
    for (const RowSummary& row : rows) {
        if (Matches(q, row)) selected.push_back(row);
    }
    // Nulls first, as the database engine orders them; equal serials keep their stored order.
    std::stable_sort(selected.begin(), selected.end(),
                     [](const RowSummary& a, const RowSummary& b) { return a.serial < b.serial; });
    keys_.clear();
    keys_.reserve(selected.size());
    serials_.clear();
    serials_.reserve(selected.size());
    // Recomputed on every open; null serials and serials at or below zero leave it at 0.
    highest_serial_ = 0;
    for (const RowSummary& row : selected) {
        keys_.push_back(row.key);
        serials_.push_back(row.serial);
        if (row.serial && *row.serial > highest_serial_) {
            // Serials above INT32_MAX are capped so the int32_t result cannot wrap.
            highest_serial_ = static_cast<int32_t>(std::min<int64_t>(*row.serial, INT32_MAX));
        }
    }
    // Assigning table_ last is what makes IsOpen true, and only once the selection is complete.
    table_ = std::move(table);
    position_ = 0;
    return Status::Ok();
}

void WordSet::Close() {
    table_.reset();
    keys_.clear();
    serials_.clear();
    position_ = 0;
    highest_serial_ = 0;
}

Status WordSet::MoveFirst() {
    if (!IsOpen()) return Status::InvalidArgument("the selection is closed");
    position_ = 0;
    return Status::Ok();
}

Status WordSet::MoveLast() {
    if (!IsOpen()) return Status::InvalidArgument("the selection is closed");
    // On an empty selection this sets 0, which equals RecordCount(), so the set reads as EOF.
    position_ = RecordCount() > 0 ? RecordCount() - 1 : 0;
    return Status::Ok();
}

Status WordSet::MoveNext() {
    if (!IsOpen()) return Status::InvalidArgument("the selection is closed");
    // Refusing to step at EOF keeps position_ from ever exceeding RecordCount().
    if (Eof()) return Status::InvalidArgument("already past the last word");
    ++position_;
    return Status::Ok();
}

Status WordSet::MovePrevious() {
    if (!IsOpen()) return Status::InvalidArgument("the selection is closed");
    if (Bof()) return Status::InvalidArgument("already before the first word");
    --position_;
    return Status::Ok();
}

Status WordSet::Move(int32_t n) {
    if (!IsOpen()) return Status::InvalidArgument("the selection is closed");
    // The sum is taken in int64_t so a large n cannot overflow, then clamped to the BOF/EOF range.
    // With 3 rows at position 1, Move(5) lands on 3 (EOF) and Move(-10) on -1 (BOF); neither
    // reports an error.
    const int64_t target = static_cast<int64_t>(position_) + n;
    position_ = static_cast<int32_t>(std::clamp<int64_t>(target, -1, RecordCount()));
    return Status::Ok();
}

Status WordSet::Field(std::string_view name, std::string* value) const {
    if (!IsOpen()) return Status::InvalidArgument("the selection is closed");
    if (Bof() || Eof()) return Status::NotFound("no current word");
    // The read goes to the table, so it returns the current stored value rather than anything
    // captured at open.
    return table_->ReadField(keys_[static_cast<size_t>(position_)], BareFieldName(name), value);
}

Status WordSet::SetNewWordFlag(std::string_view flag) {
    if (!IsOpen()) return Status::InvalidArgument("the selection is closed");
    if (Bof() || Eof()) return Status::NotFound("no current word");
    return table_->WriteFlag(keys_[static_cast<size_t>(position_)], flag);
}

// Unlike Field, this returns the serial captured at open, even if the stored value has changed
// since.
std::optional<int64_t> WordSet::CurrentSerial() const {
    if (!IsOpen() || Bof() || Eof()) return std::nullopt;
    return serials_[static_cast<size_t>(position_)];
}

Status WordSet::WordAt(int32_t index, Word* word) const {
    if (!IsOpen()) return Status::InvalidArgument("the selection is closed");
    if (index < 0 || index >= RecordCount()) {
        // The message counts from 1: index 4 in a 4-row selection reports position 5.
        return Status::NotFound("no word at position " + std::to_string(index + 1));
    }
    const RowKey key = keys_[static_cast<size_t>(index)];
    std::string serial;
    LINTORA_RETURN_IF_ERROR(table_->ReadField(key, kFieldSerial, &serial));
    word->serial = 0;
    // The serial comes back as text. from_chars leaves its output unchanged on failure, so an
    // empty, non-numeric or out-of-range text leaves serial at 0.
    std::from_chars(serial.data(), serial.data() + serial.size(), word->serial);
    LINTORA_RETURN_IF_ERROR(table_->ReadField(key, kFieldWord, &word->word));
    LINTORA_RETURN_IF_ERROR(table_->ReadField(key, kFieldPhonetic, &word->phonetic));
    LINTORA_RETURN_IF_ERROR(table_->ReadField(key, kFieldDefinition, &word->definition));
    LINTORA_RETURN_IF_ERROR(table_->ReadField(key, kFieldFlag, &word->flag));
    return Status::Ok();
}

}  // namespace lintora::wordbank

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "wordbank/word_table.h"

namespace lintora::wordbank {

// The open selection of a bank (the program's gWordSet): a keyset cursor over the rows a query
// matched, in query order.  Field reads return each row's current stored value.
//
// Cursor model, as a recordset has it: positions 0..RecordCount()-1 are rows; one step before
// the first row is BOF, one step after the last is EOF.  Moves never fail silently into
// undefined rows: they clamp to BOF/EOF and report an error when a move starts there.
class WordSet {
public:
    // How a bank file is opened from a connection text; replaced in tests.
    using TableOpener = std::function<Status(const std::string& path,
                                             std::unique_ptr<WordTable>* table)>;

    WordSet();
    explicit WordSet(TableOpener opener);

    // Opens the selection: `connection` names the bank ("Provider=...;Data Source=PATH;"),
    // `query` is one of the store's query texts.  On any error the set stays closed.
    Status Open(std::string_view query, std::string_view connection);
    // Opens a query over a table that is already open (tests, import checks).
    Status Open(std::string_view query, std::shared_ptr<WordTable> table);
    void Close();
    bool IsOpen() const { return table_ != nullptr; }

    int32_t RecordCount() const { return static_cast<int32_t>(keys_.size()); }
    // The highest serial number among the selected words, 0 when there is none.  For a whole
    // bank it is where the range boxes end: with serials 1..N the word count, and beyond it when
    // an imported bank skips numbers, so that every word can be reached.
    int32_t HighestSerial() const { return highest_serial_; }

    Status MoveFirst();
    Status MoveNext();
    Status MovePrevious();
    Status MoveLast();
    Status Move(int32_t n);  // by n rows from the current row
    bool Bof() const { return IsOpen() && position_ < 0; }
    bool Eof() const { return IsOpen() && position_ >= RecordCount(); }
    int32_t Position() const { return position_; }  // 0-based; -1 at BOF

    // The named field of the current row as text.
    Status Field(std::string_view name, std::string* value) const;
    // Sets [过滤] of the current row to "0" or "1"; stored at once.
    Status SetNewWordFlag(std::string_view flag);

    // The serial the current row had when the selection was opened; nullopt for none or no row.
    std::optional<int64_t> CurrentSerial() const;

    // The whole row at a 0-based index of the selection, without moving the cursor (exports
    // walk the selection with their own index).
    Status WordAt(int32_t index, Word* word) const;

private:
    TableOpener opener_;
    std::shared_ptr<WordTable> table_;
    std::vector<RowKey> keys_;
    std::vector<std::optional<int64_t>> serials_;  // as listed, one per key
    int32_t position_ = 0;
    int32_t highest_serial_ = 0;
};

}  // namespace lintora::wordbank

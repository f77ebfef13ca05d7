#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace lintora::wordbank {

// Field names of the word table, as the bank files and the query texts spell them.
inline constexpr std::string_view kFieldSerial = "序号";      // Long
inline constexpr std::string_view kFieldWord = "单词";        // Text
inline constexpr std::string_view kFieldPhonetic = "音标";    // Text, legacy phonetic font codes
inline constexpr std::string_view kFieldDefinition = "释义";  // Memo
inline constexpr std::string_view kFieldFlag = "过滤";        // Text "0" / "1": the new-word flag

// Name of the word table in bank files.  Banks written by older tools may name it
// kLegacyWordTable; both are found without regard to case.
inline constexpr std::string_view kWordTable = "devavozuz";
inline constexpr std::string_view kLegacyWordTable = "wexlohome";

// One word of a bank, every field as text (the way the store reads them).
struct Word {
    int32_t serial = 0;
    std::string word;
    std::string phonetic;    // as stored (legacy codes); convert for display
    std::string definition;
    std::string flag;        // "1" marks a new word
};

// Identifies one row of a table for as long as the table is open.
using RowKey = uint64_t;

// What a query needs to know about a row to select and order it.
struct RowSummary {
    RowKey key = 0;
    std::optional<int64_t> serial;   // null serials never match a range
    std::optional<std::string> flag;  // null flags never match the filter
};

// The word table of one open bank.  The Jet-backed implementation reads the bank file; tests
// may use MemoryWordTable.  Reads always return the row's current stored value.
class WordTable {
public:
    virtual ~WordTable() = default;

    virtual Status ListRows(std::vector<RowSummary>* rows) = 0;
    // The named field of a row converted to text; a null value reads as "".
    virtual Status ReadField(RowKey key, std::string_view field, std::string* value) = 0;
    // Stores the new-word flag of a row at once (write-through).
    virtual Status WriteFlag(RowKey key, std::string_view flag) = 0;
};

// Opens the word table of a bank file ("devavozuz" or the legacy name).
Status OpenBankTable(const std::string& path, std::unique_ptr<WordTable>* table);

// An in-memory table, for tests and for banks built in memory.
class MemoryWordTable : public WordTable {
public:
    explicit MemoryWordTable(std::vector<Word> words) : words_(std::move(words)) {}

    Status ListRows(std::vector<RowSummary>* rows) override;
    Status ReadField(RowKey key, std::string_view field, std::string* value) override;
    Status WriteFlag(RowKey key, std::string_view flag) override;

    const std::vector<Word>& words() const { return words_; }

private:
    std::vector<Word> words_;
};

}  // namespace lintora::wordbank

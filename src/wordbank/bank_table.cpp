#include <array>
#include <charconv>
#include <unordered_map>

#include "common/file_replace.h"

#include "jet/database.h"
#include "wordbank/word_table.h"

namespace lintora::wordbank {
namespace {

constexpr std::array<std::string_view, 5> kFields = {kFieldSerial, kFieldWord, kFieldPhonetic,
                                                     kFieldDefinition, kFieldFlag};

// The word table of a bank file, read through the Jet engine.  Reads decode the row from the
// file's current contents; the last row read is kept, since a word is read field by field.
//
// While it is open the bank is an input of this process: no export replaces it.  A mark is
// written only to the word the row held when the rows were listed (same serial, same word): a
// bank replaced or rewritten meanwhile by another program gives Stale, and nothing is written.
class BankTable : public WordTable {
public:
    BankTable(std::string path, std::unique_ptr<jet::Table> table, bool writable)
        : path_(std::move(path)), input_(path_), table_(std::move(table)), writable_(writable) {
        for (size_t i = 0; i < kFields.size(); ++i) columns_[i] = table_->FindColumn(kFields[i]);
    }

    Status ListRows(std::vector<RowSummary>* rows) override {
        rows->clear();
        listed_.clear();
        const int serial = Column(kFieldSerial);
        const int flag = Column(kFieldFlag);
        const int word = Column(kFieldWord);
        std::vector<int> columns;
        for (int c : {serial, flag, word}) {
            if (c >= 0) columns.push_back(c);
        }
        return table_->Scan(columns, [&](const jet::Row& row) {
            RowSummary summary;
            summary.key = row.id.Pack();
            if (serial >= 0) summary.serial = SerialOf(row.values[static_cast<size_t>(serial)]);
            listed_[summary.key] = IdentityOf(row);
            if (flag >= 0 && !row.values[static_cast<size_t>(flag)].is_null()) {
                summary.flag = row.values[static_cast<size_t>(flag)].ToText();
            }
            rows->push_back(std::move(summary));
            return Status::Ok();
        });
    }

    Status ReadField(RowKey key, std::string_view field, std::string* value) override {
        const int column = Column(field);
        if (column < 0) return Status::NotFound(path_ + ": the word table has no field [" +
                                                std::string(field) + "]");
        if (!cached_ || cached_key_ != key) {
            cached_ = false;
            LINTORA_RETURN_IF_ERROR(table_->ReadRow(jet::RowId::Unpack(key), &row_));
            cached_ = true;
            cached_key_ = key;
        }
        *value = row_.values[static_cast<size_t>(column)].ToText();
        return Status::Ok();
    }

    Status WriteFlag(RowKey key, std::string_view flag) override {
        const int column = Column(kFieldFlag);
        if (column < 0) return Status::NotFound(path_ + ": the word table has no field [过滤]");
        // The window writes the box back whenever it shows a word; on a bank that cannot be
        // written an unchanged flag is no error.  (A writable bank compares under its lock.)
        if (!writable_) {
            std::string current;
            LINTORA_RETURN_IF_ERROR(ReadField(key, kFieldFlag, &current));
            if (current == flag && !row_.values[static_cast<size_t>(column)].is_null()) {
                return Status::Ok();
            }
        }
        cached_ = false;
        const auto listed = listed_.find(key);
        if (listed == listed_.end()) {
            return table_->UpdateText(jet::RowId::Unpack(key), column, flag);
        }
        return table_->UpdateTextIf(
            jet::RowId::Unpack(key), column, flag, [&](const jet::Row& stored) {
                const Identity now = IdentityOf(stored);
                if (now == listed->second) return Status::Ok();
                return Status::Stale(path_ + ": the word \"" + listed->second.word +
                                     "\" (serial " + SerialText(listed->second.serial) +
                                     ") is no longer where it was; the bank was changed by "
                                     "another program");
            });
    }

private:
    // What identifies a word to the learner.
    struct Identity {
        std::optional<int64_t> serial;
        std::string word;
        bool operator==(const Identity&) const = default;
    };

    Identity IdentityOf(const jet::Row& row) const {
        Identity id;
        const int serial = Column(kFieldSerial);
        const int word = Column(kFieldWord);
        if (serial >= 0) id.serial = SerialOf(row.values[static_cast<size_t>(serial)]);
        if (word >= 0) id.word = row.values[static_cast<size_t>(word)].ToText();
        return id;
    }

    static std::string SerialText(const std::optional<int64_t>& serial) {
        return serial ? std::to_string(*serial) : "none";
    }

    int Column(std::string_view field) const {
        for (size_t i = 0; i < kFields.size(); ++i) {
            if (kFields[i] == field) return columns_[i];
        }
        return -1;
    }

    // Serials are Long in our banks; other writers may have stored them as text or floats.
    static std::optional<int64_t> SerialOf(const jet::Value& v) {
        switch (v.kind()) {
            case jet::Value::Kind::kInt: return v.as_int();
            case jet::Value::Kind::kFloat: return static_cast<int64_t>(v.as_double());
            case jet::Value::Kind::kText: {
                int64_t n = 0;
                const std::string& t = v.text();
                const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
                if (ec == std::errc() && end == t.data() + t.size()) return n;
                return std::nullopt;
            }
            default: return std::nullopt;
        }
    }

    std::string path_;
    InputFile input_;
    std::unique_ptr<jet::Table> table_;
    bool writable_ = false;
    std::unordered_map<RowKey, Identity> listed_;
    std::array<int, kFields.size()> columns_{};
    jet::Row row_;
    RowKey cached_key_ = 0;
    bool cached_ = false;
};

}  // namespace

Status OpenBankTable(const std::string& path, std::unique_ptr<WordTable>* table) {
    std::unique_ptr<jet::Database> db;
    Status s = jet::Database::Open(path, jet::Database::Mode::kReadWrite, &db);
    bool writable = s.ok();
    if (!s.ok() && s.IsIOError()) {
        // A bank on read-only media can still be studied; marking words then fails.
        s = jet::Database::Open(path, jet::Database::Mode::kReadOnly, &db);
    }
    LINTORA_RETURN_IF_ERROR(s);
    std::unique_ptr<jet::Table> jet_table;
    s = db->OpenTable(kWordTable, &jet_table);
    if (!s.ok()) s = db->OpenTable(kLegacyWordTable, &jet_table);
    if (!s.ok()) {
        return Status::NotFound(path + ": no word table (" + std::string(kWordTable) + ")");
    }
    // A table without a serial or a word is no word table: a damaged file (a definition page
    // swapped with another table's reads as that table) is an error, not an empty bank.
    for (std::string_view field : {kFieldSerial, kFieldWord}) {
        if (jet_table->FindColumn(field) < 0) {
            return Status::Corruption(path + ": the word table has no column [" +
                                      std::string(field) + "]; the bank is damaged");
        }
    }
    *table = std::make_unique<BankTable>(path, std::move(jet_table), writable);
    return Status::Ok();
}

}  // namespace lintora::wordbank

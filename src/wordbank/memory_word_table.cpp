/*
 * Serves a word list held in memory through the WordTable interface, with each row's key equal to
 * its index in words_. Listing copies each index, serial and flag. Reads and flag writes check the
 * key against the list size first and give NotFound past the end.
 */
#include "wordbank/word_table.h"

namespace lintora::wordbank {

// Row keys of a memory table are indexes into its word list.

Status MemoryWordTable::ListRows(std::vector<RowSummary>* rows) {
    rows->clear();
    rows->reserve(words_.size());
    for (size_t i = 0; i < words_.size(); ++i) {
        rows->push_back({i, words_[i].serial, words_[i].flag});
    }
    return Status::Ok();
}

Status MemoryWordTable::ReadField(RowKey key, std::string_view field, std::string* value) {
    if (key >= words_.size()) return Status::NotFound("no row " + std::to_string(key));
    const Word& w = words_[key];
    // A serial comes back as decimal text, so 42 reads as "42".
    if (field == kFieldSerial) {
        *value = std::to_string(w.serial);
    } else if (field == kFieldWord) {
        *value = w.word;
    } else if (field == kFieldPhonetic) {
        *value = w.phonetic;
    } else if (field == kFieldDefinition) {
        *value = w.definition;
    } else if (field == kFieldFlag) {
        *value = w.flag;
    } else {
        return Status::NotFound("no field [" + std::string(field) + "]");
    }
    return Status::Ok();
}

// Changes only the in-memory Word; no file is touched.
Status MemoryWordTable::WriteFlag(RowKey key, std::string_view flag) {
    if (key >= words_.size()) return Status::NotFound("no row " + std::to_string(key));
    words_[key].flag = std::string(flag);
    return Status::Ok();
}

}  // namespace lintora::wordbank

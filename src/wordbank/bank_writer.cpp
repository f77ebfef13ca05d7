/*
 * Builds a word bank as Jet database bytes in memory and writes them to a path. BuildBank turns
 * each Word into a row of the fixed five-column schema, then sets the marker byte to the closed
 * state. CreateBank refuses an existing path unless replace is set, then swaps in the new bytes
 * while holding the writer lock on the old file, when one can be opened.
 */
#include "wordbank/bank_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include "common/file_attributes.h"
#include "common/file_lock.h"
#include "common/file_replace.h"
#include "jet/database.h"
#include "wordbank/word_bank_file.h"

namespace lintora::wordbank {
namespace {

jet::TableSchema BankSchema() {
    return {std::string(kWordTable),
            {{std::string(kFieldSerial), jet::ColumnKind::kLong},
             {std::string(kFieldWord), jet::ColumnKind::kText, 255},
             {std::string(kFieldPhonetic), jet::ColumnKind::kText, 255},
             {std::string(kFieldDefinition), jet::ColumnKind::kMemo},
             {std::string(kFieldFlag), jet::ColumnKind::kText, 255}}};
}

}  // namespace

Status BuildBank(const std::vector<Word>& words, std::string* file_bytes) {
    std::vector<jet::WriterRow> rows;
    rows.reserve(words.size());
    for (const Word& w : words) {
        // Values go in the same order as BankSchema's columns.
        rows.push_back({w.serial, w.word, w.phonetic, w.definition, w.flag});
    }
    LINTORA_RETURN_IF_ERROR(jet::BuildDatabase(BankSchema(), rows, file_bytes));
    (*file_bytes)[1] = static_cast<char>(kMarkerClosed);
    return Status::Ok();
}

Status CreateBank(const std::string& path, const std::vector<Word>& words, bool replace) {
    if (!replace && FileExists(path)) {
        return Status::InvalidArgument(path + ": a file of that name exists already");
    }
    std::string bytes;
    LINTORA_RETURN_IF_ERROR(BuildBank(words, &bytes));
    // A program marking a word of the old bank finishes its write first; waiting writers then
    // find a new file at the path and read it again.
    const int old = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    WriterLock lock;
    Status s = old >= 0 ? lock.Acquire(old, path) : Status::Ok();
    if (s.ok()) s = ReplaceFile(path, bytes);
    lock.Release();
    if (old >= 0) ::close(old);
    return s;
}

}  // namespace lintora::wordbank

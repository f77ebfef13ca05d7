#include "wordbank/bank_writer.h"

#include "common/file_attributes.h"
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
    return ReplaceFile(path, bytes);
}

}  // namespace lintora::wordbank

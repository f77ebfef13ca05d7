// lintora-cli export BANK.wrd WORDS.csv: the whole bank as a UTF-8 word list that `import`
// reads back unchanged.

#include "cli/command.h"
#include "cli/selection_options.h"
#include "common/file_attributes.h"
#include "wordbank/word_bank_file.h"
#include "wordbank/word_list_csv.h"

namespace lintora::cli {
namespace {

Status Export(const std::vector<std::string>& args) {
    if (args.size() != 2) return Status::InvalidArgument("usage: export BANK.wrd WORDS.csv");
    wordbank::WordSet set;
    LINTORA_RETURN_IF_ERROR(
        set.Open(wordbank::WholeBankQuery(), wordbank::ConnectionString(args[0])));
    // The vector is sized to the record count up front and filled by index. Any word that cannot
    // be read stops the export before the output file is touched.
    std::vector<wordbank::Word> words(static_cast<size_t>(set.RecordCount()));
    for (int32_t i = 0; i < set.RecordCount(); ++i) {
        LINTORA_RETURN_IF_ERROR(set.WordAt(i, &words[static_cast<size_t>(i)]));
    }
    // The CSV is built whole in memory and handed to ReplaceFile in one call, so a failed read
    // above leaves any existing output file as it was.
    return ReplaceFile(args[1], wordbank::FormatWordListCsv(words));
}

const CommandRegistration kExport({"export", "BANK.wrd WORDS.csv",
                                   "write the bank as a UTF-8 word list (IPA in Unicode)",
                                   [](const std::vector<std::string>& args) {
                                       const Status s = Export(args);
                                       return s.ok() ? 0 : Fail(s.ToString());
                                   }});

}  // namespace
}  // namespace lintora::cli

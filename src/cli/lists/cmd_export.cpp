// lintora-cli export BANK.wrd LIST: the whole bank as a word list that `import` reads back
// unchanged: KVTML when LIST ends in ".kvtml" (for KDE's trainers), else UTF-8 CSV.

#include "cli/command.h"
#include "wordbank/word_list_files.h"

namespace lintora::cli {
namespace {

Status Export(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return Status::InvalidArgument("usage: export BANK.wrd WORDS.csv|LIST.kvtml");
    }
    return wordbank::ExportBankToList(args[0], args[1]);
}

const CommandRegistration kExport(
    {"export", "BANK.wrd WORDS.csv|LIST.kvtml",
     "write the bank as a UTF-8 word list (IPA in Unicode), or as KVTML for KDE's trainers",
     [](const std::vector<std::string>& args) {
         const Status s = Export(args);
         return s.ok() ? 0 : Fail(s.ToString());
     }});

}  // namespace
}  // namespace lintora::cli

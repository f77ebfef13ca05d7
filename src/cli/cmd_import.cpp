// lintora-cli import WORDS.csv BANK.wrd [--replace]: makes a bank from a word list (CSV or
// tab-separated, UTF-8 or GBK).  Nothing is written when any row is bad.

#include <filesystem>

#include "cli/command.h"
#include "cli/selection_options.h"
#include "common/file_attributes.h"
#include "wordbank/bank_writer.h"
#include "wordbank/word_list_csv.h"

namespace lintora::cli {
namespace {

Status Import(std::vector<std::string> args) {
    const bool replace = TakeFlag(&args, "--replace");
    if (args.size() != 2) {
        return Status::InvalidArgument("usage: import WORDS.csv BANK.wrd [--replace]");
    }
    std::string bytes;
    LINTORA_RETURN_IF_ERROR(ReadWholeFile(args[0], &bytes));
    std::vector<wordbank::Word> words;
    LINTORA_RETURN_IF_ERROR(
        wordbank::ParseWordList(bytes, std::filesystem::path(args[0]).filename().string(), &words));
    return wordbank::CreateBank(args[1], words, replace);
}

const CommandRegistration kImport({"import", "WORDS.csv BANK.wrd [--replace]",
                                   "make a bank from a word list (CSV or tab-separated)",
                                   [](const std::vector<std::string>& args) {
                                       const Status s = Import(args);
                                       return s.ok() ? 0 : Fail(s.ToString());
                                   }});

}  // namespace
}  // namespace lintora::cli

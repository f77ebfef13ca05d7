// lintora-cli import LIST BANK.wrd [--replace] [--word-lang CODE] [--definition-lang CODE]:
// makes a bank from a word list (CSV or tab-separated, UTF-8 or GBK; or KVTML from KDE's
// trainers, whose languages the two options pick by locale).  Nothing is written when any row
// is bad; on success it says how many words went into which bank.

#include <filesystem>
#include <iostream>

#include "cli/command.h"
#include "cli/selection_options.h"
#include "wordbank/bank_writer.h"
#include "wordbank/word_list_files.h"

namespace lintora::cli {
namespace {

Status Import(std::vector<std::string> args) {
    const bool replace = TakeFlag(&args, "--replace");
    std::optional<std::string> word_lang, definition_lang;
    LINTORA_RETURN_IF_ERROR(TakeOption(&args, "--word-lang", &word_lang));
    LINTORA_RETURN_IF_ERROR(TakeOption(&args, "--definition-lang", &definition_lang));
    if (args.size() != 2) {
        return Status::InvalidArgument(
            "usage: import WORDS.csv|LIST.kvtml BANK.wrd [--replace] [--word-lang CODE] "
            "[--definition-lang CODE]");
    }
    const wordbank::KvtmlLanguages languages{word_lang.value_or(""), definition_lang.value_or("")};
    std::vector<wordbank::Word> words;
    LINTORA_RETURN_IF_ERROR(wordbank::ReadWordListFile(args[0], languages, &words));
    LINTORA_RETURN_IF_ERROR(wordbank::CreateBank(args[1], words, replace));
    std::error_code ec;
    const std::filesystem::path written = std::filesystem::absolute(args[1], ec);
    std::cout << "wrote " << words.size() << (words.size() == 1 ? " word" : " words") << " to "
              << (ec ? args[1] : written.lexically_normal().string()) << '\n';
    return Status::Ok();
}

const CommandRegistration kImport(
    {"import",
     "WORDS.csv|LIST.kvtml BANK.wrd [--replace] [--word-lang CODE] [--definition-lang CODE]",
     "make a bank from a word list (CSV, tab-separated or KVTML; the options pick KVTML "
     "languages by locale)",
     [](const std::vector<std::string>& args) {
         const Status s = Import(args);
         return s.ok() ? 0 : Fail(s.ToString());
     }});

}  // namespace
}  // namespace lintora::cli

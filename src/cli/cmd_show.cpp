// lintora-cli show BANK.wrd [--from A --to B] [--new-only]: the words the window would study,
// one tab-separated line each: serial, word, phonetic (Unicode IPA), definition, flag.

#include <iostream>

#include "cli/command.h"
#include "cli/selection_options.h"
#include "wordbank/phonetic.h"

namespace lintora::cli {
namespace {

// Tabs and line breaks inside a value would break the one-line-per-word format.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

Status Show(const std::vector<std::string>& args) {
    SelectionOptions options;
    std::vector<std::string> rest;
    LINTORA_RETURN_IF_ERROR(ParseSelectionOptions(args, &options, &rest));
    if (!rest.empty()) return Status::InvalidArgument("unexpected argument '" + rest[0] + "'");
    wordbank::WordSet set;
    LINTORA_RETURN_IF_ERROR(OpenSelection(options, &set));
    std::string out;
    for (int32_t i = 0; i < set.RecordCount(); ++i) {
        wordbank::Word w;
        LINTORA_RETURN_IF_ERROR(set.WordAt(i, &w));
        out += std::to_string(w.serial) + '\t' + OneLine(w.word) + '\t' +
               OneLine(wordbank::PhoneticToIpa(w.phonetic)) + '\t' + OneLine(w.definition) +
               '\t' + OneLine(w.flag) + '\n';
    }
    std::cout << out;
    return Status::Ok();
}

const CommandRegistration kShow({"show", "BANK.wrd [--from A --to B] [--new-only]",
                                 "print the selected words: serial, word, IPA, definition, flag",
                                 [](const std::vector<std::string>& args) {
                                     const Status s = Show(args);
                                     return s.ok() ? 0 : Fail(s.ToString());
                                 }});

}  // namespace
}  // namespace lintora::cli

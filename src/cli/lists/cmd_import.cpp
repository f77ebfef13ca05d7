// lintora-cli import LIST BANK.wrd [--replace] [--word-lang CODE] [--definition-lang CODE]:
// makes a bank from a word list (CSV, tab-separated or the KDE trainers' text form, in the
// encoding it was written in; or KVTML, whose languages the two options pick by locale).
// Nothing is written when any row is bad; on success it says how many words went into which
// bank, and how many empty entries it left out.  An Anki package (.apkg) gives the notes of
// its one deck, or of the deck named by --deck NAME.

#include <filesystem>
#include <iostream>

#include "anki/deck_export.h"
#include "cli/anki_deck_options.h"
#include "cli/command.h"
#include "cli/selection_options.h"
#include "wordbank/bank_writer.h"
#include "wordbank/word_list_files.h"

namespace lintora::cli {
namespace {

constexpr char kUsage[] =
    "WORDS.csv|LIST.txt|LIST.kvtml|DECK.apkg BANK.wrd [--replace] [--word-lang CODE] "
    "[--definition-lang CODE] [--deck NAME]";

Status Import(std::vector<std::string> args) {
    const bool replace = TakeFlag(&args, "--replace");
    std::optional<std::string> word_lang, definition_lang;
    LINTORA_RETURN_IF_ERROR(TakeOption(&args, "--word-lang", &word_lang));
    LINTORA_RETURN_IF_ERROR(TakeOption(&args, "--definition-lang", &definition_lang));
    std::optional<std::string> deck;
    LINTORA_RETURN_IF_ERROR(TakeOption(&args, "--deck", &deck));
    if (args.size() != 2) {
        return Status::InvalidArgument(std::string("usage: import ") + kUsage);
    }
    wordbank::WordListOptions options;
    options.languages = {word_lang.value_or(""), definition_lang.value_or("")};
    wordbank::WordList list;
    LINTORA_RETURN_IF_ERROR(anki::IsAnkiPackageName(args[0]) || deck
                                ? ReadAnkiDeck(args[0], deck, options, &list)
                                : wordbank::ReadWordListFile(args[0], options, &list));
    LINTORA_RETURN_IF_ERROR(wordbank::CreateBank(args[1], list.words, replace));
    std::error_code ec;
    const std::filesystem::path written = std::filesystem::absolute(args[1], ec);
    const size_t count = list.words.size();
    std::cout << "wrote " << count << (count == 1 ? " word" : " words") << " to "
              << (ec ? args[1] : written.lexically_normal().string());
    if (list.empty_entries > 0) {
        std::cout << "; skipped " << list.empty_entries
                  << (list.empty_entries == 1 ? " empty entry" : " empty entries");
    }
    std::cout << '\n';
    return Status::Ok();
}

const CommandRegistration kImport(
    {"import", kUsage,
     "make a bank from a word list (CSV, tab-separated text or KVTML; the options pick KVTML "
     "languages by locale) or from an Anki deck (--deck picks one of several)",
     [](const std::vector<std::string>& args) {
         const Status s = Import(args);
         return s.ok() ? 0 : Fail(s.ToString());
     }});

}  // namespace
}  // namespace lintora::cli

// lintora-cli export BANK.wrd LIST: the whole bank as a word list, in the form LIST's extension
// names: KVTML (".kvtml") and the text form (".txt", ".tsv") for KDE's trainers, else the CSV
// that `import` reads back unchanged; an Anki deck for ".apkg" (see anki_deck_options.h).

#include <iostream>

#include "anki/deck_export.h"
#include "cli/anki_deck_options.h"
#include "cli/command.h"
#include "wordbank/word_list_files.h"

namespace lintora::cli {
namespace {

constexpr char kUsage[] =
    "BANK.wrd WORDS.csv|LIST.txt|LIST.tsv|LIST.kvtml|DECK.apkg [--audio] [--reverse] "
    "[--voice NAME]";

Status Export(const std::vector<std::string>& args) {
    if (args.size() >= 2 && anki::IsAnkiPackageName(args[1])) return ExportAnkiDeck(args);
    if (args.size() != 2) return Status::InvalidArgument(std::string("usage: export ") + kUsage);
    std::string note;
    LINTORA_RETURN_IF_ERROR(wordbank::ExportBankToList(args[0], args[1], &note));
    if (!note.empty()) std::cerr << "lintora-cli: note: " << note << '\n';
    return Status::Ok();
}

const CommandRegistration kExport(
    {"export", kUsage,
     "write the bank as a UTF-8 word list (IPA in Unicode), as tab-separated text or as KVTML "
     "for KDE's trainers, or as an Anki deck (each word's sound and cards from definition to "
     "word when asked)",
     [](const std::vector<std::string>& args) {
         const Status s = Export(args);
         return s.ok() ? 0 : Fail(s.ToString());
     }});

}  // namespace
}  // namespace lintora::cli

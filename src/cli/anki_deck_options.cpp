/*
 * Checks the Anki-specific arguments of export and import and passes them to the anki package
 * code. ExportAnkiDeck removes its flags and options from the argument list before it counts the
 * two paths that are left. ReadAnkiDeck refuses names that are not Anki packages and any choice of
 * languages.
 */
#include "cli/anki_deck_options.h"

#include "anki/deck_export.h"
#include "anki/deck_import.h"
#include "cli/selection_options.h"

namespace lintora::cli {

Status ExportAnkiDeck(std::vector<std::string> args) {
    anki::DeckExportOptions options;
    options.audio = TakeFlag(&args, "--audio");
    options.reverse = TakeFlag(&args, "--reverse");
    std::optional<std::string> voice;
    LINTORA_RETURN_IF_ERROR(TakeOption(&args, "--voice", &voice));
    if (args.size() != 2) {
        return Status::InvalidArgument(
            "usage: export BANK.wrd DECK.apkg [--audio] [--reverse] [--voice NAME]");
    }
    // --voice is refused unless --audio is also given; without --voice an empty voice name is
    // passed on.
    if (voice && !options.audio) return Status::InvalidArgument("--voice goes with --audio");
    options.voice = voice.value_or("");
    return anki::ExportBankToPackage(args[0], args[1], options);
}

Status ReadAnkiDeck(const std::string& package, const std::optional<std::string>& deck,
                    const wordbank::WordListOptions& options, wordbank::WordList* list) {
    if (!anki::IsAnkiPackageName(package)) {
        return Status::InvalidArgument("--deck goes with an Anki package (.apkg)");
    }
    if (!options.languages.word.empty() || !options.languages.definition.empty()) {
        return Status::InvalidArgument("languages can be chosen only for KVTML lists");
    }
    return anki::ReadPackageWords(package, deck.value_or(""), list);
}

}  // namespace lintora::cli

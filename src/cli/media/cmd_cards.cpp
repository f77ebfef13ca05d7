// lintora-cli cards BANK.wrd -o FOLDER [--size large|small] [--from A --to B] [--new-only]
// [--limit N]: word cards (JPEG) for the selected words, as the card dialog makes them.
// lintora-cli cards BANK.wrd --pdf FILE [--per-page 8|10] [--back] [--page a4|letter]
// [--from A --to B] [--new-only]: printable cards of the whole selection in one PDF.

#include <iostream>

#include "cards/card_export.h"
#include "cards/card_pdf.h"
#include "cli/command.h"
#include "cli/selection_options.h"
#include "common/file_attributes.h"

namespace lintora::cli {
namespace {

// Reads the print options (already taken out of the arguments) into *options.
Status ParsePrintOptions(const std::optional<std::string>& per_page_text,
                         const std::optional<std::string>& paper_name, bool backs,
                         cards::PrintOptions* options) {
    // ParsePrintOptions is only called in --pdf mode, so the backs flag copied here always goes
    // with a PDF.
    options->backs = backs;
    if (per_page_text) {
        // Two checks share one message. ParseInt's range of 8 to 10 still lets 9 through, so
        // cards::IsValidCardsPerPage decides last. ParseInt's own status is dropped, so a text
        // such as 'x' also gets the 8-or-10 message.
        int64_t per_page = 0;
        if (!ParseInt(*per_page_text, "--per-page", 8, 10, &per_page).ok() ||
            !cards::IsValidCardsPerPage(static_cast<int>(per_page))) {
            return Status::InvalidArgument("--per-page must be 8 or 10, not '" + *per_page_text +
                                           "'");
        }
        // Without --per-page, the count stays at the PrintOptions default.
        options->per_page = static_cast<int>(per_page);
    }
    if (paper_name) {
        // PaperSizeFromName gives no value for a name it does not know. Without --page, the paper
        // keeps the PrintOptions default.
        const std::optional<cards::PaperSize> paper = cards::PaperSizeFromName(*paper_name);
        if (!paper) {
            return Status::InvalidArgument("--page must be a4 or letter, not '" + *paper_name +
                                           "'");
        }
        options->paper = *paper;
    }
    return Status::Ok();
}

Status PrintCards(const SelectionOptions& selection, const cards::PrintOptions& options,
                  const std::string& pdf) {
    wordbank::WordSet set;
    LINTORA_RETURN_IF_ERROR(OpenSelection(selection, &set));
    // An empty selection is refused before WriteCardPdf runs, so no PDF is started for it.
    if (set.RecordCount() == 0) return Status::NotFound("the selection has no words");
    int32_t printed = 0;
    LINTORA_RETURN_IF_ERROR(cards::WriteCardPdf(set, options, pdf, &printed));
    // The page count comes from the cards actually printed and the chosen layout, not from the
    // size of the selection.
    std::cout << "wrote " << printed << " cards on " << cards::SheetCount(printed, options)
              << " pages to " << pdf << '\n';
    return Status::Ok();
}

Status Cards(const std::vector<std::string>& args) {
    // This command's own options first, so their values are never taken for the bank file.
    std::vector<std::string> own = args;
    std::optional<std::string> folder, size, limit_text, pdf, per_page, paper;
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "-o", &folder));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--size", &size));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--limit", &limit_text));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--pdf", &pdf));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--per-page", &per_page));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--page", &paper));
    const bool backs = TakeFlag(&own, "--back");
    SelectionOptions options;
    std::vector<std::string> rest;
    // Any argument that ParseSelectionOptions does not know lands in rest, and the first leftover
    // is the one reported.
    LINTORA_RETURN_IF_ERROR(ParseSelectionOptions(own, &options, &rest));
    if (!rest.empty()) return Status::InvalidArgument("unexpected argument '" + rest[0] + "'");
    if (pdf) {
        // PDF mode and JPEG mode exclude each other. For example, --pdf a.pdf --limit 5 is refused
        // rather than having the limit ignored.
        if (folder || size || limit_text) {
            return Status::InvalidArgument("--pdf cannot be combined with -o, --size or --limit");
        }
        cards::PrintOptions print;
        LINTORA_RETURN_IF_ERROR(ParsePrintOptions(per_page, paper, backs, &print));
        return PrintCards(options, print, *pdf);
    }
    // This is the reverse check: print options given without --pdf are refused, not ignored.
    if (per_page || paper || backs) {
        return Status::InvalidArgument("--per-page, --page and --back need --pdf FILE");
    }
    if (!folder) return Status::InvalidArgument("no output folder given (-o FOLDER or --pdf FILE)");
    if (size && *size != "large" && *size != "small") {
        return Status::InvalidArgument("--size must be large or small, not '" + *size + "'");
    }
    // A parsed --limit (1 to 32767) always fits the int32_t that WriteCards is given.
    int64_t limit = cards::kMaxCardsPerPass;
    if (limit_text) LINTORA_RETURN_IF_ERROR(ParseInt(*limit_text, "--limit", 1, 32767, &limit));
    // The folder is checked before the bank is opened, so a mistyped folder fails without reading
    // the bank.
    if (!IsDirectory(*folder)) return Status::NotFound(*folder + ": no such folder");

    wordbank::WordSet set;
    LINTORA_RETURN_IF_ERROR(OpenSelection(options, &set));
    // Without --size the card is small, because an empty optional never compares equal to "large".
    const cards::CardSize card_size =
        size == "large" ? cards::CardSize::kLarge : cards::CardSize::kSmall;
    const cards::CardPassResult r =
        cards::WriteCards(card_size, set, static_cast<int32_t>(limit), *folder);
    // Any failed card makes the whole command fail, even though others were written. For example,
    // 3 failed and 197 written gives "3 of 200 cards not written; first: ...", and the success
    // line is not printed.
    if (r.failed > 0) {
        return Status::IOError(std::to_string(r.failed) + " of " +
                               std::to_string(r.failed + r.written) +
                               " cards not written; first: " + r.first_error.message());
    }
    std::cout << "wrote " << r.written << " cards to " << *folder << '\n';
    return Status::Ok();
}

const CommandRegistration kCards(
    {"cards",
     "BANK.wrd -o FOLDER [--size large|small] [--limit N] | --pdf FILE [--per-page 8|10] "
     "[--back] [--page a4|letter]; [--from A --to B] [--new-only]",
     "word cards: JPEGs named by serial for the first N selected words (200), or one "
     "printable PDF of the whole selection",
     [](const std::vector<std::string>& args) {
         const Status s = Cards(args);
         // A failed status is handed to Fail with its text, which gives the exit code; success
         // exits with 0.
         return s.ok() ? 0 : Fail(s.ToString());
     }});

}  // namespace
}  // namespace lintora::cli

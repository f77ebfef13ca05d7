// lintora-cli cards BANK.wrd -o FOLDER [--size large|small] [--from A --to B] [--new-only]
// [--limit N]: word cards (JPEG) for the selected words, as the card dialog makes them.

#include <iostream>

#include "cards/card_export.h"
#include "cli/command.h"
#include "cli/selection_options.h"
#include "common/file_attributes.h"

namespace lintora::cli {
namespace {

Status Cards(const std::vector<std::string>& args) {
    // This command's own options first, so their values are never taken for the bank file.
    std::vector<std::string> own = args;
    // -o, --size and --limit are removed from `own` first, so the shared selection parser sees
    // only the rest and leaves any stray word in `rest`.
    std::optional<std::string> folder, size, limit_text;
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "-o", &folder));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--size", &size));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--limit", &limit_text));
    SelectionOptions options;
    std::vector<std::string> rest;
    LINTORA_RETURN_IF_ERROR(ParseSelectionOptions(own, &options, &rest));
    if (!rest.empty()) return Status::InvalidArgument("unexpected argument '" + rest[0] + "'");
    if (!folder) return Status::InvalidArgument("no output folder given (-o FOLDER)");
    // An absent --size passes this check and falls to small below, because comparing an empty
    // optional with "large" is false.
    if (size && *size != "large" && *size != "small") {
        return Status::InvalidArgument("--size must be large or small, not '" + *size + "'");
    }
    // Without --limit a pass writes at most cards::kMaxCardsPerPass cards. A given limit must lie
    // in 1..32767, so the int32_t cast below keeps its value.
    int64_t limit = cards::kMaxCardsPerPass;
    if (limit_text) LINTORA_RETURN_IF_ERROR(ParseInt(*limit_text, "--limit", 1, 32767, &limit));
    // The folder is checked before the bank is opened, so a wrong folder fails without touching
    // the bank.
    if (!IsDirectory(*folder)) return Status::NotFound(*folder + ": no such folder");

    wordbank::WordSet set;
    LINTORA_RETURN_IF_ERROR(OpenSelection(options, &set));
    const cards::CardSize card_size =
        size == "large" ? cards::CardSize::kLarge : cards::CardSize::kSmall;
    const cards::CardPassResult r =
        cards::WriteCards(card_size, set, static_cast<int32_t>(limit), *folder);
    // Some cards may already be written when this fails, and the message counts both. For example,
    // 3 failed and 197 written gives "3 of 200 cards not written", followed by the first error's
    // text only.
    if (r.failed > 0) {
        return Status::IOError(std::to_string(r.failed) + " of " +
                               std::to_string(r.failed + r.written) +
                               " cards not written; first: " + r.first_error.message());
    }
    std::cout << "wrote " << r.written << " cards to " << *folder << '\n';
    return Status::Ok();
}

const CommandRegistration kCards(
    {"cards", "BANK.wrd -o FOLDER [--size large|small] [--from A --to B] [--new-only] [--limit N]",
     "write word cards (JPEG, named by serial) for the first N selected words (200)",
     [](const std::vector<std::string>& args) {
         const Status s = Cards(args);
         return s.ok() ? 0 : Fail(s.ToString());
     }});

}  // namespace
}  // namespace lintora::cli

// lintora-cli review BANK.wrd grade SERIAL again|hard|good|easy [--at TIME]
// lintora-cli review BANK.wrd due [--at TIME] [--from A --to B] [--new-only]
// Spaced review from the command line, on the same store the window uses.

#include <cstdio>

#include "cli/command.h"
#include "cli/daily_review_options.h"
#include "common/calendar_time.h"

namespace lintora::cli {
namespace {

// One text for both actions, shown whenever the argument count or the action is wrong.
constexpr char kUsage[] =
    "usage: review BANK.wrd grade SERIAL again|hard|good|easy [--at TIME] | "
    "review BANK.wrd due [--at TIME] [--from A --to B] [--new-only]";

// Expects rest as grade, SERIAL, GRADE. The serial is bounded to int32 so the cast below keeps its
// value, and the grade name is checked before the bank's review state is opened and the word
// graded at now.
Status Grade(review::ReviewStore& store, const SelectionOptions& options,
             const std::vector<std::string>& rest, int64_t now) {
    if (rest.size() != 3) return Status::InvalidArgument(kUsage);
    int64_t serial = 0;
    LINTORA_RETURN_IF_ERROR(ParseInt(rest[1], "SERIAL", INT32_MIN, INT32_MAX, &serial));
    const auto grade = review::GradeFromName(rest[2]);
    if (!grade) {
        return Status::InvalidArgument("the grade must be again, hard, good or easy, not '" +
                                       rest[2] + "'");
    }
    review::BankReview bank;
    LINTORA_RETURN_IF_ERROR(review::OpenBankReview(store, options.bank, &bank));
    review::CardState card;
    LINTORA_RETURN_IF_ERROR(
        review::GradeWord(store, bank, static_cast<int32_t>(serial), *grade, now, &card));
    // The due day as the moment it begins in the learner's zone, with its offset.
    std::printf("%d\t%s\t%.4f\t%.4f\t%d\n", card.serial,
                FormatLocalTime(LocalDayStart(card.due_day)).c_str(),
                card.memory.stability, card.memory.difficulty, card.interval_days);
    return Status::Ok();
}

// Expects rest as just due; the range and new-only options travel in options, and each word prints
// as serial and text, tab separated, in the order LoadTodaysReview gives them.
Status Due(review::ReviewStore& store, const SelectionOptions& options,
           const std::vector<std::string>& rest, int64_t now) {
    if (rest.size() != 1) return Status::InvalidArgument(kUsage);
    review::BankReview bank;
    std::vector<review::DueWord> due;
    LINTORA_RETURN_IF_ERROR(LoadTodaysReview(store, options, now, &bank, &due));
    for (const auto& d : due) std::printf("%d\t%s\n", d.word.serial, d.word.word.c_str());
    return Status::Ok();
}

Status Review(const std::vector<std::string>& args) {
    std::vector<std::string> own = args;
    std::optional<std::string> at;
    // --at comes out before the selection options are parsed, because otherwise a TIME placed
    // before the bank, being no "--" word, would be taken as the bank.
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--at", &at));
    SelectionOptions options;
    std::vector<std::string> rest;
    LINTORA_RETURN_IF_ERROR(ParseSelectionOptions(own, &options, &rest));
    if (rest.empty()) return Status::InvalidArgument(kUsage);
    int64_t now = 0;
    LINTORA_RETURN_IF_ERROR(ReadMoment(at, &now));
    // The action is checked before the user's store is opened, so an unknown action never opens
    // it.
    if (rest[0] != "grade" && rest[0] != "due") {
        return Status::InvalidArgument("unknown review action '" + rest[0] + "' (" + kUsage +
                                       ")");
    }
    std::unique_ptr<review::ReviewStore> store;
    LINTORA_RETURN_IF_ERROR(OpenUserReviewStore(&store));
    // Grade and Due each check their own argument count.
    return rest[0] == "grade" ? Grade(*store, options, rest, now) : Due(*store, options, rest, now);
}

const CommandRegistration kReview(
    {"review",
     "BANK.wrd grade SERIAL again|hard|good|easy [--at TIME] | BANK.wrd due [--at TIME] "
     "[--from A --to B] [--new-only]",
     "grade a word (prints serial, the start of its due day, stability, difficulty, interval "
     "days) or list today's "
     "review: due words earliest first, then up to 20 new words",
     [](const std::vector<std::string>& args) {
         // A failed status becomes exit code 1, with its text printed by Fail.
         const Status s = Review(args);
         return s.ok() ? 0 : Fail(s.ToString());
     }});

}  // namespace
}  // namespace lintora::cli

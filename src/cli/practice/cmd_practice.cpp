// lintora-cli practice BANK.wrd --mode dictation|spelling|choice|reverse-choice [--count N]
// [--at TIME] [--seed S] [--silent] [--from A --to B] [--new-only]: a drill over today's
// review in the terminal, answers read line by line from stdin, each grade stored as the
// window's practice stores it.

#include <iostream>
#include <random>

#include "cli/command.h"
#include "cli/daily_review_options.h"
#include "common/calendar_time.h"
#include "practice/drill.h"
#include "practice/review_recorder.h"
#include "practice/text_drill.h"
#include "speech/desktop_speech_engine.h"

namespace lintora::cli {
namespace {

constexpr char kUsage[] =
    "BANK.wrd --mode dictation|spelling|choice|reverse-choice [--count N] [--at TIME] "
    "[--seed S] [--silent] [--from A --to B] [--new-only]";

Status Practice(const std::vector<std::string>& args) {
    std::vector<std::string> own = args;
    std::optional<std::string> mode_name, count_text, at, seed_text;
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--mode", &mode_name));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--count", &count_text));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--at", &at));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--seed", &seed_text));
    const bool silent = TakeFlag(&own, "--silent");
    SelectionOptions options;
    std::vector<std::string> rest;
    LINTORA_RETURN_IF_ERROR(ParseSelectionOptions(own, &options, &rest));
    if (!rest.empty()) return Status::InvalidArgument("unexpected argument '" + rest[0] + "'");
    // A mode is required, and the error message repeats the full usage.
    if (!mode_name) return Status::InvalidArgument(std::string("no --mode given (") + kUsage + ")");
    const std::optional<practice::DrillMode> mode = practice::DrillModeNamed(*mode_name);
    if (!mode) {
        return Status::InvalidArgument(
            "--mode must be dictation, spelling, choice or reverse-choice, not '" + *mode_name +
            "'");
    }
    // Without --count, every word due today is asked; --count N takes the first N in the review's
    // order.
    int64_t count = INT32_MAX;
    if (count_text) LINTORA_RETURN_IF_ERROR(ParseInt(*count_text, "--count", 1, INT32_MAX, &count));
    // A fresh random seed is drawn on each run unless --seed gives one from 0 up. A fixed seed
    // hands MakeQuestions the same value every time.
    uint64_t seed = std::random_device{}();
    if (seed_text) {
        int64_t value = 0;
        LINTORA_RETURN_IF_ERROR(ParseInt(*seed_text, "--seed", 0, INT64_MAX, &value));
        seed = static_cast<uint64_t>(value);
    }
    int64_t now = 0;
    // The moment from --at, or from the clock, decides which words count as due today.
    LINTORA_RETURN_IF_ERROR(ReadMoment(at, &now));

    std::unique_ptr<review::ReviewStore> store;
    LINTORA_RETURN_IF_ERROR(OpenUserReviewStore(&store));
    review::BankReview bank;
    std::vector<review::DueWord> today;
    LINTORA_RETURN_IF_ERROR(LoadTodaysReview(*store, options, now, &bank, &today));
    std::vector<wordbank::Word> asked;
    for (const auto& d : today) {
        if (static_cast<int64_t>(asked.size()) == count) break;
        asked.push_back(d.word);
    }
    // An empty review, or a selection with nothing due, ends the command before any question is
    // asked.
    if (asked.empty()) return Status::NotFound(options.bank + ": nothing to practise today");

    std::unique_ptr<speech::DesktopSpeechEngine> engine;
    // With --silent no engine is created and speak does nothing, so no word is read aloud.
    if (!silent) engine = std::make_unique<speech::DesktopSpeechEngine>();
    auto speak = [&engine](const std::string& word) {
        if (engine) engine->Speak(word, speech::kSpeakFlags);
    };
    // MakeQuestions receives the asked words together with all of bank.words and the seed.
    std::vector<practice::DrillQuestion> questions =
        practice::MakeQuestions(*mode, asked, bank.words, seed);
    // Each answer is graded at the moment it is given; --at pins that moment.
    auto clock = [&at, now] { return at ? now : NowSeconds(); };
    // The terminal reads answers from stdin and writes to stdout. The store, bank, terminal and
    // drill are all locals of this call, so each one outlives terminal.Run.
    practice::TextDrill terminal(std::cin, std::cout, speak);
    practice::Drill drill(*mode, std::move(questions),
                          practice::ReviewGradeRecorder(*store, bank, clock, *mode), terminal);
    // The status returned by Run becomes the command's result.
    return terminal.Run(drill);
}

const CommandRegistration kPractice(
    {"practice", kUsage,
     "drill today's review words in the terminal (answers from stdin, one per line; an empty "
     "line repeats the word); each grade is stored and printed as `review grade` prints it",
     [](const std::vector<std::string>& args) {
         const Status s = Practice(args);
         // A failed status is handed to Fail with its text; success exits with 0.
         return s.ok() ? 0 : Fail(s.ToString());
     }});

}  // namespace
}  // namespace lintora::cli

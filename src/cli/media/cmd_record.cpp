// lintora-cli record BANK.wrd -o NAME [--from A --to B] [--new-only] [--speed S] [--limit N]
// [--lrc-encoding gbk|utf-8] [--voice NAME] [--speech-rate slow|normal|fast]
// [--speak-definitions] [--due [--at TIME]]: the MP3 and lyrics a recording pass makes,
// rendered at once; with --due, of today's review instead of the selection's first words.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "cli/command.h"
#include "common/file_replace.h"
#include "cli/daily_review_options.h"
#include "cli/selection_options.h"
#include "speech/desktop_speech_engine.h"
#include "speech/speech_rate.h"
#include "player/speed_box.h"
#include "recording/instant_render.h"
#include "recording/recording_selection.h"

namespace lintora::cli {
namespace {

// The pace as the speed box takes it: seconds per step, above 0 and at most 4.
Status ParseSpeed(const std::string& text, int* interval_ms) {
    // The text is checked twice. from_chars proves the whole text is a number no greater than 4,
    // so '4.5' or '2s' is refused. player::StepIntervalFor gives the interval the speed box would
    // use. The lower bound is kept only through that interval, which must exist and be above 0.
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    const std::optional<int32_t> interval = player::StepIntervalFor(text);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 4 ||
        !interval || *interval <= 0) {
        return Status::InvalidArgument(
            "--speed must be a number of seconds above 0 and at most "
            "4, not '" +
            text + "'");
    }
    *interval_ms = *interval;
    return Status::Ok();
}

Status Record(const std::vector<std::string>& args) {
    // This command's own options first, so that none of their values is taken for the bank.
    std::vector<std::string> own = args;
    std::optional<std::string> name, speed, limit_text, encoding, voice, rate_name, at;
    const bool due = TakeFlag(&own, "--due");
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--at", &at));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "-o", &name));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--voice", &voice));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--speech-rate", &rate_name));
    // The render options are filled in as their flags are taken, before the remaining arguments
    // are checked.
    recording::RenderOptions render;
    render.speak_definitions = TakeFlag(&own, "--speak-definitions");
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--speed", &speed));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--limit", &limit_text));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--lrc-encoding", &encoding));
    SelectionOptions options;
    std::vector<std::string> rest;
    LINTORA_RETURN_IF_ERROR(ParseSelectionOptions(own, &options, &rest));
    if (!rest.empty()) return Status::InvalidArgument("unexpected argument '" + rest[0] + "'");
    // The output name is required; it is the stem of both NAME.mp3 and NAME.lrc.
    if (!name || name->empty()) return Status::InvalidArgument("no output name given (-o NAME)");
    // Without --speed, the speed box's default step interval is used.
    int interval_ms = player::kDefaultStepIntervalMs;
    if (speed) LINTORA_RETURN_IF_ERROR(ParseSpeed(*speed, &interval_ms));
    // --at without --due is refused rather than quietly ignored.
    if (at && !due) return Status::InvalidArgument("--at goes with --due");
    // Today's review is recorded whole unless a limit is asked for.
    int64_t limit = due ? INT32_MAX : recording::kMaxRecordedWords;
    // An explicit --limit replaces either default, so even a due review is capped at 32767 words.
    if (limit_text) LINTORA_RETURN_IF_ERROR(ParseInt(*limit_text, "--limit", 1, 32767, &limit));
    // With no --lrc-encoding, or with exactly 'gbk', the RenderOptions default is kept. The match
    // is exact, so 'UTF-8' is refused.
    if (encoding && *encoding == "utf-8") {
        render.lrc_encoding = recording::LrcEncoding::kUtf8;
    } else if (encoding && *encoding != "gbk") {
        return Status::InvalidArgument("--lrc-encoding must be gbk or utf-8, not '" + *encoding +
                                       "'");
    }
    // The rate is normal unless --speech-rate names another; SpeechRateNamed gives no value for an
    // unknown name.
    speech::SpeechRate rate = speech::SpeechRate::kNormal;
    if (rate_name) {
        const std::optional<speech::SpeechRate> named = speech::SpeechRateNamed(*rate_name);
        if (!named) {
            return Status::InvalidArgument("--speech-rate must be slow, normal or fast, not '" +
                                           *rate_name + "'");
        }
        rate = *named;
    }
    speech::DesktopSpeechEngine speech;
    // The voice is chosen before the speed is set. An unknown voice stops the command before any
    // bank is opened.
    if (voice && !speech.SetVoice(*voice)) {
        return Status::InvalidArgument("--voice: '" + *voice +
                                       "' is not an installed voice (see lintora-cli voices)");
    }
    speech.SetSpeed(speech::WordsPerMinute(rate));

    std::vector<recording::RecordingWord> words;
    // In due mode, the moment comes from --at or the clock, and today's review for the selection
    // is loaded from the user's review store. Words are copied in the review's order until the
    // limit is reached.
    if (due) {
        int64_t now = 0;
        LINTORA_RETURN_IF_ERROR(ReadMoment(at, &now));
        std::unique_ptr<review::ReviewStore> store;
        LINTORA_RETURN_IF_ERROR(OpenUserReviewStore(&store));
        review::BankReview bank;
        std::vector<review::DueWord> today;
        LINTORA_RETURN_IF_ERROR(LoadTodaysReview(*store, options, now, &bank, &today));
        for (const auto& d : today) {
            if (static_cast<int64_t>(words.size()) == limit) break;
            words.push_back({d.word.word, d.word.definition, d.word.serial});
        }
        if (words.empty()) return Status::NotFound(options.bank + ": no word is due today");
    } else {
        wordbank::WordSet set;
        LINTORA_RETURN_IF_ERROR(OpenSelection(options, &set));
        // Otherwise the first limit words of the selection are taken in record order; a single
        // failed read stops the whole command.
        for (int32_t i = 0; i < set.RecordCount() && i < limit; ++i) {
            wordbank::Word word;
            LINTORA_RETURN_IF_ERROR(set.WordAt(i, &word));
            words.push_back({word.word, word.definition, word.serial});
        }
    }
    // Only the selection branch can reach this with an empty list, since the due branch returns
    // its own message. The limit is at least 1, so an empty list here means the selection had no
    // words.
    if (words.empty()) return Status::NotFound(options.bank + ": the selection holds no words");

    // render.bank gets the bank's file name without folder or extension; for example,
    // '/data/animals.wrd' gives 'animals'.
    render.bank = std::filesystem::path(options.bank).stem().string();
    // input lives until Record returns, so it stays open across InstantRender.
    const InputFile input(options.bank);  // NAME.mp3 may be a link to the bank itself
    int64_t length_ms = 0;
    LINTORA_RETURN_IF_ERROR(
        recording::InstantRender(words, interval_ms, &speech, *name, render, &length_ms));
    // The length is shown in seconds to one decimal place; for example, 12345 ms prints as '12.3
    // s'.
    std::printf("wrote %s.mp3 (%zu words, %.1f s) and %s.lrc\n", name->c_str(), words.size(),
                static_cast<double>(length_ms) / 1000.0, name->c_str());
    return Status::Ok();
}

const CommandRegistration kRecord(
    {"record",
     "BANK.wrd -o NAME [--from A --to B] [--new-only] [--speed S] [--limit N] "
     "[--lrc-encoding gbk|utf-8] [--voice NAME] [--speech-rate slow|normal|fast] "
     "[--speak-definitions] [--due [--at TIME]]",
     "render NAME.mp3 and NAME.lrc of a recording pass at once (first N words, 100; pace S, 2), "
     "tagged; definitions read aloud when asked; --due: today's review, all of it unless --limit",
     [](const std::vector<std::string>& args) {
         const Status s = Record(args);
         return s.ok() ? 0 : Fail(s.ToString());
     }});

}  // namespace
}  // namespace lintora::cli

// lintora-cli dictation BANK.wrd -o NAME [--repeat N] [--gap SECONDS] [--from A --to B]
// [--new-only] [--due [--at TIME]] [--paper a4|letter] [--voice NAME]
// [--lrc-encoding gbk|utf-8]: a dictation to listen to (NAME.mp3, NAME.lrc with the numbers
// only) and its answer sheet (NAME.pdf).

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "cli/command.h"
#include "cli/daily_review_options.h"
#include "practice/dictation_files.h"
#include "speech/desktop_speech_engine.h"

namespace lintora::cli {
namespace {

constexpr char kUsage[] =
    "BANK.wrd -o NAME [--repeat N] [--gap SECONDS] [--from A --to B] [--new-only] "
    "[--due [--at TIME]] [--paper a4|letter] [--voice NAME] [--lrc-encoding gbk|utf-8]";

// Unlike the speed, the gap allows 0. The whole text must be a number from 0 to 600, so '1.5'
// passes, while '10s', '-1' and '601' are refused.
Status ParseGap(const std::string& text, double* seconds) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > 600) {
        return Status::InvalidArgument("--gap must be a number of seconds from 0 to 600, not '" +
                                       text + "'");
    }
    *seconds = value;
    return Status::Ok();
}

Status Dictation(const std::vector<std::string>& args) {
    std::vector<std::string> own = args;
    std::optional<std::string> name, repeat_text, gap_text, at, paper, voice, encoding;
    // All of this command's options are taken before the selection is parsed, so none of their
    // values is read as the bank.
    const bool due = TakeFlag(&own, "--due");
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "-o", &name));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--repeat", &repeat_text));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--gap", &gap_text));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--at", &at));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--paper", &paper));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--voice", &voice));
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--lrc-encoding", &encoding));
    SelectionOptions selection;
    std::vector<std::string> rest;
    LINTORA_RETURN_IF_ERROR(ParseSelectionOptions(own, &selection, &rest));
    if (!rest.empty()) return Status::InvalidArgument("unexpected argument '" + rest[0] + "'");
    // The output name is the stem of NAME.mp3, NAME.lrc and NAME.pdf.
    if (!name || name->empty()) return Status::InvalidArgument("no output name given (-o NAME)");
    // --at is refused without --due, since only the due review uses a moment.
    if (at && !due) return Status::InvalidArgument("--at goes with --due");

    // Each pace, paper and encoding field keeps its DictationOptions default unless its option was
    // given.
    practice::DictationOptions options;
    if (repeat_text) {
        int64_t repeat = 0;
        // Each word is said between 1 and 5 times.
        LINTORA_RETURN_IF_ERROR(ParseInt(*repeat_text, "--repeat", 1, 5, &repeat));
        options.pace.repeat = static_cast<int32_t>(repeat);
    }
    if (gap_text) {
        double gap = 0;
        LINTORA_RETURN_IF_ERROR(ParseGap(*gap_text, &gap));
        options.pace.gap_seconds = gap;
    }
    if (paper) {
        // Paper names are parsed by the same cards::PaperSizeFromName that the cards command uses
        // for --page.
        const std::optional<cards::PaperSize> size = cards::PaperSizeFromName(*paper);
        if (!size) return Status::InvalidArgument("--paper must be a4 or letter, not '" + *paper + "'");
        options.paper = *size;
    }
    // This follows the same encoding rule as record: absent or exactly 'gbk' keeps the default,
    // and anything else is refused.
    if (encoding && *encoding == "utf-8") {
        options.lrc_encoding = recording::LrcEncoding::kUtf8;
    } else if (encoding && *encoding != "gbk") {
        return Status::InvalidArgument("--lrc-encoding must be gbk or utf-8, not '" + *encoding +
                                       "'");
    }
    // Only the voice is set here; the engine's speed is left as the engine was built.
    speech::DesktopSpeechEngine speech;
    if (voice && !speech.SetVoice(*voice)) {
        return Status::InvalidArgument("--voice: '" + *voice +
                                       "' is not an installed voice (see lintora-cli voices)");
    }

    std::vector<wordbank::Word> words;
    // Due mode takes every word due today with no cap, because this command has no --limit.
    if (due) {
        int64_t now = 0;
        LINTORA_RETURN_IF_ERROR(ReadMoment(at, &now));
        std::unique_ptr<review::ReviewStore> store;
        LINTORA_RETURN_IF_ERROR(OpenUserReviewStore(&store));
        review::BankReview bank;
        std::vector<review::DueWord> today;
        LINTORA_RETURN_IF_ERROR(LoadTodaysReview(*store, selection, now, &bank, &today));
        for (const auto& d : today) words.push_back(d.word);
        if (words.empty()) return Status::NotFound(selection.bank + ": no word is due today");
    } else {
        // Otherwise the whole selection is read in record order, and a single failed read stops
        // the command.
        wordbank::WordSet set;
        LINTORA_RETURN_IF_ERROR(OpenSelection(selection, &set));
        for (int32_t i = 0; i < set.RecordCount(); ++i) {
            wordbank::Word word;
            LINTORA_RETURN_IF_ERROR(set.WordAt(i, &word));
            words.push_back(std::move(word));
        }
    }
    // Only the selection branch reaches this with an empty list; the due branch has already
    // returned its own message.
    if (words.empty()) return Status::NotFound(selection.bank + ": the selection holds no words");

    // options.bank gets the bank's file name without folder or extension.
    options.bank = std::filesystem::path(selection.bank).stem().string();
    practice::DictationRecording heard;
    LINTORA_RETURN_IF_ERROR(practice::WriteDictation(words, options, &speech, *name, &heard));
    // The reported length is the end of the last turn in seconds; for example, 95400 ms prints as
    // '95.4 s'.
    std::printf("wrote %s.mp3 (%zu words, %.1f s), %s.lrc and %s.pdf\n", name->c_str(),
                words.size(), static_cast<double>(heard.turns.back().end_ms) / 1000.0,
                name->c_str(), name->c_str());
    return Status::Ok();
}

const CommandRegistration kDictation(
    {"dictation", kUsage,
     "write a dictation: NAME.mp3 (each word's number, the word said N times, 2; a gap to write "
     "it, 2 s + 0.3 s a letter unless --gap), NAME.lrc (the numbers) and NAME.pdf (answer "
     "sheet and key)",
     [](const std::vector<std::string>& args) {
         const Status s = Dictation(args);
         return s.ok() ? 0 : Fail(s.ToString());
     }});

}  // namespace
}  // namespace lintora::cli

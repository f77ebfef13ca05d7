/*
 * Runs a drill in a terminal. Run reads answer lines and drives the Drill, and the Drill calls
 * back into this class to print questions, verdicts, stored states and the summary. mode_ is
 * copied from the drill before Start, so the callbacks can format by mode. MarkedAnswer turns an
 * answer check's letter steps into bracketed text.
 */
#include "practice/text_drill.h"

#include <istream>
#include <ostream>

#include "common/calendar_time.h"
#include "wordbank/phonetic.h"

namespace lintora::practice {

std::string MarkedAnswer(const AnswerCheck& check) {
    std::string out;
    bool open = false;
    // A bracket opens at the first differing step and closes at the next kSame step. With steps r
    // e c, then i e differing, then v e, the result is "rec[ie]ve".
    for (const LetterStep& step : check.steps) {
        const bool marked = step.kind != LetterStep::kSame;
        if (marked != open) out += marked ? '[' : ']';
        open = marked;
        out += step.kind == LetterStep::kMissing ? std::string("_") : step.answer;
    }
    if (open) out += ']';
    return out;
}

TextDrill::TextDrill(std::istream& in, std::ostream& out, Speaker speaker)
    : in_(in), out_(out), speaker_(std::move(speaker)) {}

Status TextDrill::Run(Drill& drill) {
    // Start calls ShowQuestion at once, which reads mode_.
    mode_ = drill.mode();
    drill.Start();
    std::string line;
    while (drill.phase() == Drill::Phase::kAsking) {
        // At the end of input the open question is left unanswered and nothing more is stored.
        if (!std::getline(in_, line)) {
            out_ << "\n(no more answers; stopped)\n";
            return Status::Ok();
        }
        // Dropping a trailing '\r' lets input with CRLF line endings compare equal.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // In spelling, a blank line is a typed empty answer. In reverse choice it becomes option 0
        // and is rejected.
        if (line.find_first_not_of(" \t") == std::string::npos && IsHeardBeforeAnswer(mode_)) {
            drill.HearAgain();
            continue;
        }
        if (IsChoiceMode(mode_)) {
            // atoi gives 0 for text that is not a number, which is rejected. "2x" reads as 2.
            const size_t option = line.find_first_not_of(" \t") == std::string::npos
                                      ? 0
                                      : static_cast<size_t>(std::atoi(line.c_str()));
            // current() is not null here, since the phase is asking.
            const size_t options = drill.current()->choices.options.size();
            if (option < 1 || option > options) {
                out_ << "answer with a number from 1 to " << options << "\n> " << std::flush;
                continue;
            }
            drill.Choose(option - 1);
        } else {
            drill.Answer(line);
        }
        // The grade is stored right after each answer, so the terminal never changes a grade. The
        // first error ends Run.
        LINTORA_RETURN_IF_ERROR(drill.Continue());
    }
    return Status::Ok();
}

void TextDrill::ShowQuestion(const DrillQuestion& q, int32_t number, int32_t total) {
    out_ << "[" << number << "/" << total << "] " << DrillModeName(mode_);
    switch (mode_) {
        case DrillMode::kDictation:
            out_ << ": type the word you hear (empty line: hear it again)\n";
            break;
        case DrillMode::kSpelling:
            out_ << ": " << q.word.definition << "\n";
            break;
        case DrillMode::kChoice:
            out_ << ": " << q.word.word << "\n";
            for (size_t i = 0; i < q.choices.options.size(); ++i) {
                out_ << "  " << i + 1 << ") " << q.choices.options[i].definition << "\n";
            }
            break;
        case DrillMode::kReverseChoice:
            out_ << ": " << q.word.definition << "\n";
            for (size_t i = 0; i < q.choices.options.size(); ++i) {
                out_ << "  " << i + 1 << ") " << q.choices.options[i].word << "\n";
            }
            break;
    }
    out_ << "> " << std::flush;
}

void TextDrill::ShowAnswer(const DrillAnswer& a) {
    const wordbank::Word& w = a.question->word;
    switch (a.check.verdict) {
        case AnswerVerdict::kExact:
            out_ << "right";
            break;
        case AnswerVerdict::kSlip:
            out_ << "slip: " << MarkedAnswer(a.check);
            break;
        case AnswerVerdict::kWrong:
            out_ << "wrong: "
                 << (IsChoiceMode(mode_) ? a.check.answer : MarkedAnswer(a.check));
            break;
    }
    out_ << " -> " << w.word;
    const std::string ipa = wordbank::PhoneticToIpa(w.phonetic);
    // The brackets are printed only when the phonetic converts to non-empty IPA.
    if (!ipa.empty()) out_ << " [" << ipa << "]";
    out_ << " " << w.definition << "\t" << review::GradeName(a.grade) << "\n";
}

void TextDrill::GradeStored(const DrillAnswer&, const review::CardState& card) {
    // Tab-separated: serial, due time, stability, difficulty, interval. snprintf cuts the line at
    // 159 characters.
    char line[160];
    std::snprintf(line, sizeof line, "%d\t%s\t%.4f\t%.4f\t%d\n", card.serial,
                  FormatLocalTime(LocalDayStart(card.due_day)).c_str(), card.memory.stability,
                  card.memory.difficulty, card.interval_days);
    out_ << line << std::flush;
}

void TextDrill::ShowSummary(const DrillSummary& s) {
    out_ << "right " << s.right << ", slips " << s.slips << ", wrong " << s.wrong;
    if (!s.look_again.empty()) {
        out_ << "; look again:";
        for (const auto& w : s.look_again) out_ << " " << w.word;
    }
    out_ << "\n" << std::flush;
}

void TextDrill::Say(const std::string& word) {
    // Without a speaker, words are not spoken.
    if (speaker_) speaker_(word);
}

}  // namespace lintora::practice

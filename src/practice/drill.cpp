/*
 * Runs one drill sitting as a three-phase state machine over prebuilt questions. Start and
 * Continue lead to Ask, which shows a question or the summary. Answer and Choose judge through
 * GradeFor and Judge and move to the answered phase. ChangeGrade may replace the stored grade, and
 * Continue records it through the GradeRecorder, counts it and asks the next question. Every
 * display and every spoken word goes through the DrillFrontEnd.
 */
#include "practice/drill.h"

namespace lintora::practice {

std::vector<DrillQuestion> MakeQuestions(DrillMode mode, const std::vector<wordbank::Word>& asked,
                                         const std::vector<wordbank::Word>& bank, uint64_t seed) {
    // One generator serves all questions, so a question's options depend on the seed and on every
    // question before it.
    QuestionRandom random(seed);
    std::vector<DrillQuestion> questions;
    questions.reserve(asked.size());
    for (const auto& word : asked) {
        DrillQuestion q{word, {}};
        // Typed modes leave the choices empty.
        if (IsChoiceMode(mode)) q.choices = MakeChoices(word, bank, random);
        questions.push_back(std::move(q));
    }
    return questions;
}

// The switch covers every verdict. kWrong falls through to kAgain.
review::Grade GradeFor(AnswerVerdict verdict, bool heard_again) {
    switch (verdict) {
        case AnswerVerdict::kExact:
            return heard_again ? review::Grade::kHard : review::Grade::kGood;
        case AnswerVerdict::kSlip:
            return review::Grade::kHard;
        case AnswerVerdict::kWrong:
            break;
    }
    return review::Grade::kAgain;
}

Drill::Drill(DrillMode mode, std::vector<DrillQuestion> questions, GradeRecorder record,
             DrillFrontEnd& front)
    : mode_(mode), questions_(std::move(questions)), record_(std::move(record)), front_(front) {}

void Drill::Start() {
    // Resetting the position and the summary lets a finished drill be started again.
    next_ = 0;
    summary_ = {};
    Ask();
}

void Drill::Ask() {
    answer_ = {};
    heard_again_ = false;
    // A drill with no questions goes straight to the finished phase with a zero summary.
    if (next_ >= questions_.size()) {
        phase_ = Phase::kFinished;
        front_.ShowSummary(summary_);
        return;
    }
    phase_ = Phase::kAsking;
    const DrillQuestion& q = questions_[next_];
    front_.ShowQuestion(q, number(), total());
    // Spelling and reverse choice stay silent until answered, since hearing the word would give
    // the answer away.
    if (IsHeardBeforeAnswer(mode_)) front_.Say(q.word.word);
}

void Drill::HearAgain() {
    if (phase_ != Phase::kAsking || !IsHeardBeforeAnswer(mode_)) return;
    // In choice the word is on screen; hearing it again tells nothing new.
    if (mode_ == DrillMode::kDictation) heard_again_ = true;
    front_.Say(questions_[next_].word.word);
}

void Drill::Answer(std::string_view typed) {
    if (phase_ != Phase::kAsking || IsChoiceMode(mode_)) return;
    DrillAnswer a;
    a.check = CheckAnswer(typed, questions_[next_].word.word);
    a.judged = GradeFor(a.check.verdict, heard_again_);
    Judge(std::move(a));
}

void Drill::Choose(size_t option) {
    if (phase_ != Phase::kAsking || !IsChoiceMode(mode_)) return;
    const Choices& c = questions_[next_].choices;
    // An out-of-range option is ignored and the question stays open.
    if (option >= c.options.size()) return;
    DrillAnswer a;
    a.chosen = option;
    a.check.answer = c.options[option].word;
    a.check.spelling = questions_[next_].word.word;
    // A choice is only ever exact or wrong, never a slip, and hearing it again never lowers its
    // grade.
    a.check.verdict = option == c.correct ? AnswerVerdict::kExact : AnswerVerdict::kWrong;
    a.judged = GradeFor(a.check.verdict, false);
    Judge(std::move(a));
}

void Drill::Judge(DrillAnswer a) {
    // The pointer stays valid because questions_ is never resized after construction.
    a.question = &questions_[next_];
    a.heard_again = heard_again_;
    a.grade = a.judged;
    answer_ = std::move(a);
    phase_ = Phase::kAnswered;
    front_.ShowAnswer(answer_);
    // The word is spoken after every answer, in every mode.
    front_.Say(answer_.question->word.word);
}

void Drill::ChangeGrade(review::Grade grade) {
    if (phase_ != Phase::kAnswered || grade == answer_.grade) return;
    answer_.grade = grade;
    front_.ShowAnswer(answer_);
}

Status Drill::Continue() {
    if (phase_ != Phase::kAnswered) return Status::Ok();
    review::CardState after;
    // On failure, next_ and the summary are untouched and the phase stays answered, so Continue
    // can be retried.
    LINTORA_RETURN_IF_ERROR(record_(answer_.question->word, answer_.grade, &after));
    front_.GradeStored(answer_, after);
    // The stored grade is counted, not the judged one. A wrong answer changed to kGood counts as
    // right, and kEasy also counts as right.
    switch (answer_.grade) {
        case review::Grade::kGood:
        case review::Grade::kEasy:
            ++summary_.right;
            break;
        case review::Grade::kHard:
            ++summary_.slips;
            break;
        case review::Grade::kAgain:
            ++summary_.wrong;
            break;
    }
    // Hard and again words both go to look_again.
    if (answer_.grade != review::Grade::kGood && answer_.grade != review::Grade::kEasy) {
        summary_.look_again.push_back(answer_.question->word);
    }
    ++next_;
    Ask();
    return Status::Ok();
}

}  // namespace lintora::practice

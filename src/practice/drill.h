#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "practice/answer_check.h"
#include "practice/choice_question.h"
#include "practice/drill_mode.h"
#include "review/review_store.h"
#include "wordbank/word_table.h"

namespace lintora::practice {

// One question: the word asked and, in the choice drills, its options (the answer among them).
struct DrillQuestion {
    wordbank::Word word;
    Choices choices;
};

// The questions of a drill over `asked` (in that order); choice options come from `bank`, the
// whole bank.  The same seed gives the same questions.
std::vector<DrillQuestion> MakeQuestions(DrillMode mode, const std::vector<wordbank::Word>& asked,
                                         const std::vector<wordbank::Word>& bank, uint64_t seed);

// The grade an answer earns: exact → good; exact after hearing the word again, or a slip →
// hard; anything else → again.
review::Grade GradeFor(AnswerVerdict verdict, bool heard_again);

// What the learner answered and what it earned.
struct DrillAnswer {
    const DrillQuestion* question = nullptr;
    AnswerCheck check;             // typed drills: the answer against the word
    std::optional<size_t> chosen;  // choice drills: the option picked
    bool heard_again = false;
    review::Grade judged = review::Grade::kAgain;  // what the answer earned
    review::Grade grade = review::Grade::kAgain;   // what will be stored ("其实我记得" changes it)
    bool right() const { return judged != review::Grade::kAgain; }
};

struct DrillSummary {
    int32_t right = 0;  // stored as good
    int32_t slips = 0;  // stored as hard
    int32_t wrong = 0;  // stored as again
    std::vector<wordbank::Word> look_again;  // every word not stored as good, in order
};

// What a drill shows and says; the window's dialog and the terminal each implement it.
class DrillFrontEnd {
  public:
    virtual ~DrillFrontEnd() = default;
    // A new question, `number` of `total` (from 1).
    virtual void ShowQuestion(const DrillQuestion& question, int32_t number, int32_t total) = 0;
    // The answer judged; the drill waits for Continue (or a changed grade).
    virtual void ShowAnswer(const DrillAnswer& answer) = 0;
    // The grade was stored; `after` is the word's new review state.
    virtual void GradeStored(const DrillAnswer& answer, const review::CardState& after) {
        (void)answer;
        (void)after;
    }
    virtual void ShowSummary(const DrillSummary& summary) = 0;
    // Speaks a word; returns at once.
    virtual void Say(const std::string& word) = 0;
};

// Stores one grade of a word: into the review store, marking the word new on "again", both or
// neither.  *after receives the new state.
using GradeRecorder = std::function<Status(const wordbank::Word& word, review::Grade grade,
                                           review::CardState* after)>;

// One sitting of a drill, free of widgets and terminals: ask, answer, (change the grade), go
// on; then the summary.  Every call out of turn is ignored.
class Drill {
  public:
    enum class Phase { kAsking, kAnswered, kFinished };

    Drill(DrillMode mode, std::vector<DrillQuestion> questions, GradeRecorder record,
          DrillFrontEnd& front);

    DrillMode mode() const { return mode_; }
    Phase phase() const { return phase_; }
    int32_t total() const { return static_cast<int32_t>(questions_.size()); }
    int32_t number() const { return static_cast<int32_t>(next_) + 1; }
    const DrillQuestion* current() const {
        return next_ < questions_.size() ? &questions_[next_] : nullptr;
    }
    const DrillAnswer& answer() const { return answer_; }
    const DrillSummary& summary() const { return summary_; }

    // Shows the first question (or the summary of an empty drill).
    void Start();
    // Says the word again (dictation and choice, while asking); in dictation it costs "good".
    void HearAgain();
    // A typed answer (dictation, spelling).
    void Answer(std::string_view typed);
    // An option, from 0 (choice drills).
    void Choose(size_t option);
    // The learner's own grade for the answer on display, stored on Continue.
    void ChangeGrade(review::Grade grade);
    // Stores the grade and shows the next question or the summary.  On an error nothing was
    // stored and the answer stays on display.
    Status Continue();

  private:
    void Judge(DrillAnswer answer);
    void Ask();

    DrillMode mode_;
    std::vector<DrillQuestion> questions_;
    GradeRecorder record_;
    DrillFrontEnd& front_;
    Phase phase_ = Phase::kAsking;
    size_t next_ = 0;
    bool heard_again_ = false;
    DrillAnswer answer_;
    DrillSummary summary_;
};

}  // namespace lintora::practice

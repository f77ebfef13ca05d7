#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "common/status.h"
#include "practice/drill.h"

namespace lintora::practice {

// A drill in a terminal: prompts and verdicts on `out`, one answer per line of `in`, so it can
// be scripted.  A typed drill takes the word; a choice drill takes the option's number (1-4).
// After an answer the grade is stored at once and printed as `review … grade` prints it:
// serial, due, stability, difficulty, interval days.  An empty answer line asks to hear the
// word again where that is allowed.  Ends at the last question or at the end of `in`.
class TextDrill : public DrillFrontEnd {
  public:
    using Speaker = std::function<void(const std::string& word)>;

    TextDrill(std::istream& in, std::ostream& out, Speaker speaker);

    // Runs the whole drill; the first error stops it.
    Status Run(Drill& drill);

    void ShowQuestion(const DrillQuestion& question, int32_t number, int32_t total) override;
    void ShowAnswer(const DrillAnswer& answer) override;
    void GradeStored(const DrillAnswer& answer, const review::CardState& after) override;
    void ShowSummary(const DrillSummary& summary) override;
    void Say(const std::string& word) override;

  private:
    std::istream& in_;
    std::ostream& out_;
    Speaker speaker_;
    DrillMode mode_ = DrillMode::kDictation;
};

// The answer with the letters that differ from the spelling in brackets: "rec[ie]ve"; a letter
// left out shows as "[_]" where it is missing.
std::string MarkedAnswer(const AnswerCheck& check);

}  // namespace lintora::practice

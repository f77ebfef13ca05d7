#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lintora::practice {

// How close a typed answer came to the word asked.
enum class AnswerVerdict {
    kExact,  // one of the word's spellings, ignoring case and surrounding spaces
    kSlip,   // one letter wrong, missing, extra, or two neighbours swapped, in a word of 5+ letters
    kWrong,
};

// Words shorter than this allow no slip: one letter off in "cat" is another word.
inline constexpr size_t kSlipMinimumLetters = 5;

// The spellings a bank word accepts: "colour/color" gives both, trimmed; a plain word itself.
std::vector<std::string> AcceptedSpellings(std::string_view bank_word);

// Lower case, surrounding spaces cut, runs of inner spaces made one.
std::string NormalizeAnswer(std::string_view text);

// One step of the alignment of an answer with a spelling, letter by letter (bytes of the
// normalized texts).
struct LetterStep {
    enum Kind { kSame, kWrong, kExtra, kMissing, kSwapped };
    Kind kind = kSame;
    std::string answer;    // the answer's letters in this step ("" when missing)
    std::string spelling;  // the spelling's letters ("" when extra)
};

// The answer measured against the accepted spelling it came closest to.
struct AnswerCheck {
    AnswerVerdict verdict = AnswerVerdict::kWrong;
    std::string spelling;  // the accepted spelling the answer was measured against
    std::string answer;    // the answer, normalized
    std::vector<LetterStep> steps;  // one cheapest way from the answer to the spelling
};

AnswerCheck CheckAnswer(std::string_view typed, std::string_view bank_word);

}  // namespace lintora::practice

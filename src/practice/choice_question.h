#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "wordbank/word_table.h"

namespace lintora::practice {

// Four options make a choice question, the answer among them.
inline constexpr size_t kChoicesPerQuestion = 4;

// The random source of the questions: the 64-bit Mersenne Twister, whose sequence the C++
// standard fixes, reduced by plain modulo so that a seed gives the same questions everywhere.
class QuestionRandom {
  public:
    explicit QuestionRandom(uint64_t seed) : engine_(seed) {}
    // A number in [0, n); n > 0.
    size_t Below(size_t n) { return static_cast<size_t>(engine_() % n); }

  private:
    std::mt19937_64 engine_;
};

// Words to offer beside `answer`, taken from `pool` (the whole bank): as many as `count` where
// the pool allows.  Those with the answer's part of speech come first when its definition starts
// with one; none has the answer's meaning or spelling, and no two share a spelling or meaning.
std::vector<wordbank::Word> Distractors(const wordbank::Word& answer,
                                        const std::vector<wordbank::Word>& pool, size_t count,
                                        QuestionRandom& random);

// The options of one question, the answer placed at random among the distractors.
struct Choices {
    std::vector<wordbank::Word> options;
    size_t correct = 0;
};
Choices MakeChoices(const wordbank::Word& answer, const std::vector<wordbank::Word>& pool,
                    QuestionRandom& random);

}  // namespace lintora::practice

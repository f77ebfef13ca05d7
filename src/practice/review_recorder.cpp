#include "practice/review_recorder.h"

namespace lintora::practice {

// The returned recorder keeps `store` by reference, so the store must outlive it. Each grade reads
// the clock once and is logged under the mode's name.
GradeRecorder ReviewGradeRecorder(review::ReviewStore& store, review::BankReview bank,
                                  std::function<int64_t()> clock, DrillMode mode) {
    return [&store, bank = std::move(bank), clock = std::move(clock), mode](
               const wordbank::Word& word, review::Grade grade, review::CardState* after) {
        return review::GradeWord(store, bank, word.serial, grade, clock(), after,
                                 DrillModeName(mode));
    };
}

}  // namespace lintora::practice

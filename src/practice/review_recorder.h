#pragma once

#include <cstdint>
#include <functional>

#include "practice/drill.h"
#include "review/bank_review.h"

namespace lintora::practice {

// Stores a drill's grades in the review store as 今日复习 does (a word graded "again" is
// marked new in its bank), each logged with the drill's mode.  `clock` gives now in seconds.
GradeRecorder ReviewGradeRecorder(review::ReviewStore& store, review::BankReview bank,
                                  std::function<int64_t()> clock, DrillMode mode);

}  // namespace lintora::practice

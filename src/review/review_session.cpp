/*
 * Walks the due words in order and records each grade through GradeWord at the clock's current
 * time. next_ holds the position, revealed_ holds whether the answer is showing, and summary_
 * tallies the session.
 */
#include "review/review_session.h"

namespace lintora::review {

ReviewSession::ReviewSession(ReviewStore& store, BankReview bank, std::vector<DueWord> words,
                             Clock clock)
    : store_(store), bank_(std::move(bank)), words_(std::move(words)), clock_(std::move(clock)) {}

Status ReviewSession::Grade(review::Grade grade) {
    if (finished() || !revealed_) return Status::Ok();
    // Returns before next_ moves, so a failed grade leaves the same word showing and revealed.
    LINTORA_RETURN_IF_ERROR(
        GradeWord(store_, bank_, current().word.serial, grade, clock_(), nullptr));
    summary_.reviewed += 1;
    if (grade == Grade::kAgain) summary_.again += 1;
    ++next_;
    revealed_ = false;
    if (finished()) return NextReviewDay(store_, bank_, &summary_.next_day);
    return Status::Ok();
}

Status ReviewSession::Intervals(std::array<int32_t, 4>* days) const {
    if (finished()) return Status::NotFound("no word left to review");
    return store_.Preview(bank_.bank, current().word.serial, clock_(), days);
}

}  // namespace lintora::review

#include "review/review_session.h"

namespace lintora::review {

ReviewSession::ReviewSession(ReviewStore& store, BankReview bank, std::vector<DueWord> words,
                             Clock clock)
    : store_(store), bank_(std::move(bank)), words_(std::move(words)), clock_(std::move(clock)) {}

Status ReviewSession::Grade(review::Grade grade) {
    if (finished() || !revealed_) return Status::Ok();
    bool stored = false;
    const Status status =
        GradeWord(store_, bank_, current().word.serial, grade, clock_(), nullptr, &stored);
    // A grade that was stored moves on even when the bank could not be marked; the caller
    // reports that.
    if (!stored) return status;
    summary_.reviewed += 1;
    if (grade == Grade::kAgain) summary_.again += 1;
    ++next_;
    revealed_ = false;
    if (finished()) {
        const Status due = store_.EarliestDue(bank_.bank, &summary_.next_due);
        if (status.ok()) return due;
    }
    return status;
}

}  // namespace lintora::review

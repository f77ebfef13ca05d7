#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/status.h"
#include "review/bank_review.h"
#include "review/review_store.h"

namespace lintora::review {

// One sitting of today's review, as the review dialog walks it: each word is first shown,
// then revealed, then graded; a grade moves on to the next word.  Free of widgets, so the
// dialog stays a thin layer over it.
class ReviewSession {
  public:
    using Clock = std::function<int64_t()>;  // now, in seconds since 1970

    ReviewSession(ReviewStore& store, BankReview bank, std::vector<DueWord> words, Clock clock);

    bool finished() const { return next_ >= words_.size(); }
    // The word being asked; only while not finished.
    const DueWord& current() const { return words_[next_]; }
    bool revealed() const { return revealed_; }
    void Reveal() {
        if (!finished()) revealed_ = true;
    }

    // Grades the word on display once it is revealed (before that, or after the last word,
    // it does nothing and returns Ok).  On an error nothing is stored and the word stays on
    // display.
    Status Grade(review::Grade grade);
    // The days each grade would give the word on display, "again" first, strictly rising.
    Status Intervals(std::array<int32_t, 4>* days) const;
    // The bank the words come from and are marked in, whatever else is open meanwhile.
    const BankReview& bank() const { return bank_; }

    int32_t left() const { return static_cast<int32_t>(words_.size() - next_); }
    int32_t total() const { return static_cast<int32_t>(words_.size()); }

    struct Summary {
        int32_t reviewed = 0;
        int32_t again = 0;
        std::optional<int64_t> next_day;  // the local day of the bank's next review
    };
    Summary summary() const { return summary_; }

  private:
    ReviewStore& store_;
    BankReview bank_;
    std::vector<DueWord> words_;
    Clock clock_;
    size_t next_ = 0;
    bool revealed_ = false;
    Summary summary_;
};

}  // namespace lintora::review

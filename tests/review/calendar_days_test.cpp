// A word comes due on a local calendar day and is asked from that day's start, wherever the
// learner's clocks change: reviews near midnight around both daylight-saving changes of Berlin
// and New York, with Shanghai (no daylight saving) as a control, all through TZ.

#include <gtest/gtest.h>

#include <algorithm>

#include "review/bank_review.h"
#include "review/review_test_support.h"
#include "support/time_zone.h"
#include "wordbank/bank_writer.h"

namespace lintora::review {
namespace {

using lintora::testing::ScopedTimeZone;
using testing::At;

class CalendarDaysTest : public testing::ScratchFolderTest {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        bank_path_ = (dir_ / "days.wrd").string();
        ASSERT_TRUE(wordbank::CreateBank(bank_path_, {{1, "dawn", "", "n. 黎明", "0"}}).ok());
        ASSERT_TRUE(ReviewStore::Open((dir_ / "review.sqlite").string(), &store_).ok());
        ASSERT_TRUE(OpenBankReview(*store_, bank_path_, &bank_).ok());
    }

    bool Asked(int64_t at) {
        std::vector<DueWord> due;
        EXPECT_TRUE(TodaysReview(*store_, bank_, {}, at, 0, &due).ok());
        return !due.empty();
    }

    std::string bank_path_;
    std::unique_ptr<ReviewStore> store_;
    BankReview bank_;
};

TEST_F(CalendarDaysTest, AWordIsDueOnItsLocalDayAcrossDaylightSavingChanges) {
    struct Case {
        const char* zone;
        const char* reviewed;  // local time
        Grade grade;           // of a new word: again 1 day, hard 2, good 3
        const char* due;       // the start of the due day, as the review commands print it
    };
    const Case cases[] = {
        // A 25-hour wait would land on the 30th, a day late.
        {"Europe/Berlin", "2026-03-28T23:30", Grade::kAgain, "2026-03-29T00:00:00+01:00"},
        {"Europe/Berlin", "2026-03-29T00:30", Grade::kGood, "2026-04-01T00:00:00+02:00"},
        // 24 hours after 00:30 on the 25-hour day is 23:30 the same evening.
        {"Europe/Berlin", "2026-10-25T00:30", Grade::kAgain, "2026-10-26T00:00:00+01:00"},
        {"Europe/Berlin", "2026-10-24T23:30", Grade::kHard, "2026-10-26T00:00:00+01:00"},
        {"America/New_York", "2026-03-07T23:30", Grade::kAgain, "2026-03-08T00:00:00-05:00"},
        {"America/New_York", "2026-03-08T23:30", Grade::kAgain, "2026-03-09T00:00:00-04:00"},
        {"America/New_York", "2026-11-01T00:30", Grade::kAgain, "2026-11-02T00:00:00-05:00"},
        {"America/New_York", "2026-10-31T23:59", Grade::kHard, "2026-11-02T00:00:00-05:00"},
        {"Asia/Shanghai", "2026-03-28T23:30", Grade::kAgain, "2026-03-29T00:00:00+08:00"},
        {"Asia/Shanghai", "2026-10-25T00:30", Grade::kAgain, "2026-10-26T00:00:00+08:00"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.reviewed);
        ScopedTimeZone zone(c.zone);
        // Each case starts from a new word: the bank's history goes with a fresh store.
        store_.reset();
        ASSERT_TRUE(ReviewStore::Open((dir_ / ("r" + std::to_string(++round))).string(), &store_)
                        .ok());
        ASSERT_TRUE(OpenBankReview(*store_, bank_path_, &bank_).ok());
        const int64_t reviewed = At(c.reviewed);
        CardState card;
        ASSERT_TRUE(GradeWord(*store_, bank_, 1, c.grade, reviewed, &card).ok());
        EXPECT_EQ(FormatLocalTime(LocalDayStart(card.due_day)), c.due);
        const int64_t due_start = At(c.due);
        EXPECT_FALSE(Asked(reviewed + 60)) << "asked again at once";
        EXPECT_FALSE(Asked(due_start - 1)) << "asked the day before (for a one-day wait, the same evening)";
        EXPECT_TRUE(Asked(due_start)) << "not asked from the due day's start";
        std::optional<int64_t> next;
        ASSERT_TRUE(NextReviewDay(*store_, bank_, &next).ok());
        EXPECT_EQ(next, card.due_day);
    }
}

}  // namespace
}  // namespace lintora::review

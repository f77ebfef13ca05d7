// The review store on a real SQLite file: schedules as the scheduler does, keeps every grade,
// recognises banks, and survives being killed in the middle of grading.

#include "review/review_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "common/calendar_time.h"
#include "review/review_test_support.h"

namespace lintora::review {
namespace {

namespace fs = std::filesystem;

using testing::At;

class ReviewStoreTest : public testing::ScratchFolderTest {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        path_ = (dir_ / "review.sqlite").string();
    }

    std::unique_ptr<ReviewStore> OpenStore() {
        std::unique_ptr<ReviewStore> store;
        const Status s = ReviewStore::Open(path_, &store);
        EXPECT_TRUE(s.ok()) << s.ToString();
        return store;
    }

    std::string path_;
};

TEST_F(ReviewStoreTest, GradesFollowTheSchedulerAndPersist) {
    int64_t bank = 0;
    {
        auto store = OpenStore();
        ASSERT_TRUE(store->FindBank({"/banks/a.wrd", "f1"}, &bank).ok());
        CardState card;
        ASSERT_TRUE(store->Grade(bank, 7, Grade::kGood, At("2026-01-01T08:00:00Z"), &card).ok());
        EXPECT_EQ(FormatUtcTime(card.due), "2026-01-03T08:00:00Z");
        ASSERT_TRUE(store->Grade(bank, 7, Grade::kGood, card.due, &card).ok());
        EXPECT_EQ(card.interval_days, 11);
        EXPECT_NEAR(card.memory.stability, 10.964332335820698, 1e-9);
        ASSERT_TRUE(store->Grade(bank, 7, Grade::kAgain, At("2026-01-14T09:30:00Z"), &card).ok());
        EXPECT_EQ(card.lapses, 1);
    }
    auto store = OpenStore();
    std::optional<CardState> card;
    ASSERT_TRUE(store->Card(bank, 7, &card).ok());
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->reviews, 3);
    EXPECT_EQ(card->first_review, At("2026-01-01T08:00:00Z"));
    EXPECT_EQ(card->last_review, At("2026-01-14T09:30:00Z"));
    std::vector<GradeEntry> log;
    ASSERT_TRUE(store->GradeLog(bank, 7, &log).ok());
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].grade, Grade::kGood);
    EXPECT_EQ(log[2].grade, Grade::kAgain);
    EXPECT_EQ(log[2].at, At("2026-01-14T09:30:00Z"));
    ASSERT_TRUE(store->Card(bank, 8, &card).ok());
    EXPECT_FALSE(card.has_value());
}

TEST_F(ReviewStoreTest, ElapsedTimeCountsInCalendarDays) {
    auto store = OpenStore();
    int64_t bank = 0;
    ASSERT_TRUE(store->FindBank({"/a.wrd", "f"}, &bank).ok());
    const FsrsScheduler scheduler;
    CardState late_evening, next_morning, same_day;
    // 23:00 then 07:00: eight hours, but the next day, so a spaced review, not a same-day one.
    ASSERT_TRUE(store->Grade(bank, 1, Grade::kAgain, At("2026-03-01T23:00:00Z")).ok());
    ASSERT_TRUE(store->Grade(bank, 1, Grade::kGood, At("2026-03-02T07:00:00Z"), &next_morning).ok());
    const auto first = scheduler.Next(std::nullopt, 0, Grade::kAgain).memory;
    EXPECT_DOUBLE_EQ(next_morning.memory.stability,
                     scheduler.Next(first, 1, Grade::kGood).memory.stability);
    ASSERT_TRUE(store->Grade(bank, 2, Grade::kAgain, At("2026-03-01T00:10:00Z")).ok());
    ASSERT_TRUE(store->Grade(bank, 2, Grade::kGood, At("2026-03-01T23:50:00Z"), &same_day).ok());
    EXPECT_DOUBLE_EQ(same_day.memory.stability,
                     scheduler.Next(first, 0, Grade::kGood).memory.stability);
}

TEST_F(ReviewStoreTest, DueWordsComeEarliestFirstAndFirstReviewsAreCounted) {
    auto store = OpenStore();
    int64_t bank = 0, other = 0;
    ASSERT_TRUE(store->FindBank({"/a.wrd", "fa"}, &bank).ok());
    ASSERT_TRUE(store->FindBank({"/b.wrd", "fb"}, &other).ok());
    ASSERT_TRUE(store->Grade(bank, 30, Grade::kEasy, At("2026-01-01T08:00:00Z")).ok());  // +8
    ASSERT_TRUE(store->Grade(bank, 20, Grade::kGood, At("2026-01-01T09:00:00Z")).ok());  // +2
    ASSERT_TRUE(store->Grade(bank, 10, Grade::kGood, At("2026-01-01T08:00:00Z")).ok());  // +2
    ASSERT_TRUE(store->Grade(other, 5, Grade::kAgain, At("2026-01-01T08:00:00Z")).ok());
    std::vector<DueCard> due;
    ASSERT_TRUE(store->DueBefore(bank, At("2026-01-04T00:00:00Z"), &due).ok());
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].serial, 10);
    EXPECT_EQ(due[1].serial, 20);
    ASSERT_TRUE(store->DueBefore(bank, At("2026-01-10T00:00:00Z"), &due).ok());
    EXPECT_EQ(due.size(), 3u);
    int32_t count = 0;
    ASSERT_TRUE(store->CountFirstReviewsSince(bank, At("2026-01-01T08:30:00Z"), &count).ok());
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(store->Grade(bank, 20, Grade::kGood, At("2026-01-03T09:00:00Z")).ok());
    ASSERT_TRUE(store->CountFirstReviewsSince(bank, At("2026-01-01T00:00:00Z"), &count).ok());
    EXPECT_EQ(count, 3) << "a second review is no first review";
}

TEST_F(ReviewStoreTest, BanksAreKnownByTheirWordsThenByTheirPath) {
    auto store = OpenStore();
    int64_t original = 0, renamed = 0, edited = 0, other = 0;
    ASSERT_TRUE(store->FindBank({"/w/四级/a.wrd", "words-1"}, &original).ok());
    // Renamed or copied elsewhere: the same words, the same history.
    ASSERT_TRUE(store->FindBank({"/w/六级/b.wrd", "words-1"}, &renamed).ok());
    EXPECT_EQ(renamed, original);
    // Edited in place: other words at the known path, still the same bank.
    ASSERT_TRUE(store->FindBank({"/w/六级/b.wrd", "words-2"}, &edited).ok());
    EXPECT_EQ(edited, original);
    ASSERT_TRUE(store->FindBank({"/w/六级/b.wrd", "words-2"}, &edited).ok());
    EXPECT_EQ(edited, original);
    ASSERT_TRUE(store->FindBank({"/w/c.wrd", "words-3"}, &other).ok());
    EXPECT_NE(other, original);
}

TEST_F(ReviewStoreTest, ADamagedStoreIsAnErrorAndStaysUntouched) {
    const std::string junk(4096, 'x');
    std::ofstream(path_, std::ios::binary) << junk;
    std::unique_ptr<ReviewStore> store;
    const Status s = ReviewStore::Open(path_, &store);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.ToString().find(path_), std::string::npos) << s.ToString();
    EXPECT_EQ(fs::file_size(path_), junk.size());
}

// A child grades as fast as it can and is killed at a random moment, several times over.  After
// each kill the store opens and every word's stored state is what
// its grade log gives when replayed: no grade is half written, none that committed is lost.
TEST_F(ReviewStoreTest, SurvivesKillsWhileGrading) {
    int64_t bank = 0;
    OpenStore()->FindBank({"/a.wrd", "f"}, &bank);
    std::mt19937 random(20260101);
    const int64_t start = At("2026-01-01T08:00:00Z");
    int64_t committed_before = 0;
    for (int round = 0; round < 6; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::unique_ptr<ReviewStore> store;
            if (!ReviewStore::Open(path_, &store).ok()) _exit(3);
            for (int64_t i = 0;; ++i) {
                const auto grade = static_cast<Grade>(1 + i % 4);
                const int64_t at = start + (round * 100000 + i) * 3600;
                if (!store->Grade(bank, static_cast<int32_t>(i % 13), grade, at).ok()) _exit(4);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + random() % 120));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the grading child stopped by itself: " << status;

        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        const FsrsScheduler scheduler;
        int64_t committed = 0;
        for (int32_t serial = 0; serial < 13; ++serial) {
            std::vector<GradeEntry> log;
            ASSERT_TRUE(store->GradeLog(bank, serial, &log).ok());
            std::optional<CardState> card;
            ASSERT_TRUE(store->Card(bank, serial, &card).ok());
            committed += static_cast<int64_t>(log.size());
            if (log.empty()) {
                EXPECT_FALSE(card.has_value());
                continue;
            }
            ASSERT_TRUE(card.has_value());
            EXPECT_EQ(card->reviews, static_cast<int32_t>(log.size()));
            std::optional<MemoryState> memory;
            int64_t last = 0;
            Schedule next;
            for (const auto& entry : log) {
                const int64_t days =
                    memory ? LocalDayNumber(entry.at) - LocalDayNumber(last) : 0;
                next = scheduler.Next(memory, days, entry.grade);
                memory = next.memory;
                last = entry.at;
            }
            EXPECT_DOUBLE_EQ(card->memory.stability, next.memory.stability) << serial;
            EXPECT_DOUBLE_EQ(card->memory.difficulty, next.memory.difficulty) << serial;
            EXPECT_EQ(card->last_review, last);
        }
        EXPECT_GT(committed, committed_before) << "round " << round << " committed nothing";
        committed_before = committed;
    }
}

}  // namespace
}  // namespace lintora::review

// The review store on a real SQLite file: schedules as the scheduler does, keeps every grade,
// recognises banks, and survives being killed in the middle of grading.

#include "review/review_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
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
#include "support/time_zone.h"

namespace lintora::review {
namespace {

namespace fs = std::filesystem;

using lintora::testing::ScopedTimeZone;
using testing::At;

// The tables as the first version of the store wrote them.
constexpr const char* kVersion1Schema = R"sql(
CREATE TABLE banks(
  id INTEGER PRIMARY KEY,
  fingerprint TEXT NOT NULL UNIQUE,
  path TEXT NOT NULL);
CREATE INDEX banks_by_path ON banks(path);
CREATE TABLE cards(
  bank INTEGER NOT NULL REFERENCES banks(id),
  serial INTEGER NOT NULL,
  stability REAL NOT NULL,
  difficulty REAL NOT NULL,
  first_review INTEGER NOT NULL,
  last_review INTEGER NOT NULL,
  due INTEGER NOT NULL,
  interval_days INTEGER NOT NULL,
  reviews INTEGER NOT NULL,
  lapses INTEGER NOT NULL,
  PRIMARY KEY(bank, serial)) WITHOUT ROWID;
CREATE INDEX cards_by_due ON cards(bank, due, serial);
CREATE TABLE grades(
  id INTEGER PRIMARY KEY,
  bank INTEGER NOT NULL REFERENCES banks(id),
  serial INTEGER NOT NULL,
  grade INTEGER NOT NULL CHECK(grade BETWEEN 1 AND 4),
  at INTEGER NOT NULL);
CREATE INDEX grades_by_card ON grades(bank, serial, id);
INSERT INTO banks VALUES(1, 'fa', '/w/a.wrd'), (2, 'fb', '/w/b.wrd'), (3, 'fc', '/w/b.wrd');
PRAGMA user_version=1;
)sql";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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
        // Three days: 良好 waits longer than 困难 (two days) on a new word.
        EXPECT_EQ(FormatLocalTime(LocalDayStart(card.due_day)), "2026-01-04T00:00:00+00:00");
        ASSERT_TRUE(store->Grade(bank, 7, Grade::kGood, At("2026-01-03T08:00:00Z"), &card).ok());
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
    ASSERT_TRUE(store->Grade(bank, 20, Grade::kGood, At("2026-01-01T09:00:00Z")).ok());  // +3
    ASSERT_TRUE(store->Grade(bank, 10, Grade::kGood, At("2026-01-01T08:00:00Z")).ok());  // +3
    ASSERT_TRUE(store->Grade(other, 5, Grade::kAgain, At("2026-01-01T08:00:00Z")).ok());
    std::vector<DueCard> due;
    ASSERT_TRUE(store->DueThrough(bank, LocalDayNumber(At("2026-01-04")), &due).ok());
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].serial, 10);
    EXPECT_EQ(due[1].serial, 20);
    ASSERT_TRUE(store->DueThrough(bank, LocalDayNumber(At("2026-01-09")), &due).ok());
    EXPECT_EQ(due.size(), 3u);
    int32_t count = 0;
    ASSERT_TRUE(store->CountFirstReviewsSince(bank, At("2026-01-01T08:30:00Z"), &count).ok());
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(store->Grade(bank, 20, Grade::kGood, At("2026-01-03T09:00:00Z")).ok());
    ASSERT_TRUE(store->CountFirstReviewsSince(bank, At("2026-01-01T00:00:00Z"), &count).ok());
    EXPECT_EQ(count, 3) << "a second review is no first review";
}

TEST_F(ReviewStoreTest, HistoryFollowsTheBankThroughCopiesAndEdits) {
    auto store = OpenStore();
    const auto find = [&](const char* path, const char* words) {
        int64_t id = 0;
        EXPECT_TRUE(store->FindBank({path, words}, &id).ok()) << path;
        return id;
    };
    const auto graded = [&](int64_t bank, int32_t serial) {
        std::optional<CardState> card;
        EXPECT_TRUE(store->Card(bank, serial, &card).ok());
        return card.has_value();
    };
    const int64_t day1 = At("2026-01-01T08:00:00Z");
    const int64_t original = find("/w/a.wrd", "v1");
    ASSERT_TRUE(store->Grade(original, 1, Grade::kGood, day1).ok());
    // A copy (a USB stick, the learner's copy of a bundled bank) shares the history.
    const int64_t copy = find("/usb/a.wrd", "v1");
    EXPECT_EQ(copy, original);
    ASSERT_TRUE(store->Grade(copy, 2, Grade::kGood, day1).ok());
    // The original edited in place keeps its history, the copy's grades included.
    const int64_t edited = find("/w/a.wrd", "v2");
    EXPECT_TRUE(graded(edited, 1));
    EXPECT_TRUE(graded(edited, 2));
    // The copy with the old words keeps its history as well; from now on they part.
    const int64_t copy_again = find("/usb/a.wrd", "v1");
    EXPECT_TRUE(graded(copy_again, 1));
    EXPECT_NE(copy_again, edited);
    ASSERT_TRUE(store->Grade(edited, 3, Grade::kGood, day1).ok());
    EXPECT_FALSE(graded(copy_again, 3));
    // Each path stays with its own, however often either is opened.
    EXPECT_EQ(find("/w/a.wrd", "v2"), edited);
    EXPECT_EQ(find("/usb/a.wrd", "v1"), copy_again);
    EXPECT_EQ(find("/w/a.wrd", "v2"), edited);
    // A copy of the edited bank shares the edited history; new words at a new path are new.
    EXPECT_EQ(find("/backup/a.wrd", "v2"), edited);
    const int64_t other = find("/w/c.wrd", "v3");
    EXPECT_NE(other, edited);
    EXPECT_NE(other, copy_again);
    // The copy edited too, alone on its history now: it keeps it without a further split.
    EXPECT_EQ(find("/usb/a.wrd", "v4"), copy_again);
}

TEST_F(ReviewStoreTest, AVersion1StoreKeepsEveryCardsScheduleAndItsBanks) {
    ScopedTimeZone zone("Europe/Berlin");
    struct OldCard {
        int64_t bank;
        int32_t serial;
        const char* last_review;
        int32_t interval_days;
        const char* due_day;  // local
    };
    const OldCard old_cards[] = {
        {1, 7, "2026-01-10T10:00", 11, "2026-01-21"},
        // Stored as 24-hour spans: due 00:30 on the 30th, a day late, ...
        {1, 8, "2026-03-28T23:30", 1, "2026-03-29"},
        // ... and 23:30 the same day.
        {2, 1, "2026-10-25T00:30", 1, "2026-10-26"},
    };
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, kVersion1Schema, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        for (const OldCard& c : old_cards) {
            const int64_t last = At(c.last_review);
            const std::string insert =
                "INSERT INTO cards VALUES(" + std::to_string(c.bank) + "," +
                std::to_string(c.serial) + ",3.5,4.25," + std::to_string(last - 86400) + "," +
                std::to_string(last) + "," + std::to_string(last + c.interval_days * 86400) + "," +
                std::to_string(c.interval_days) + ",2,1);"
                "INSERT INTO grades(bank, serial, grade, at) VALUES(" +
                std::to_string(c.bank) + "," + std::to_string(c.serial) + ",3," +
                std::to_string(last) + ")";
            ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(db);
        }
        sqlite3_close(db);
    }
    for (int opening = 0; opening < 2; ++opening) {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        for (const OldCard& c : old_cards) {
            std::optional<CardState> card;
            ASSERT_TRUE(store->Card(c.bank, c.serial, &card).ok());
            ASSERT_TRUE(card.has_value());
            EXPECT_EQ(card->due_day, LocalDayNumber(At(c.due_day))) << c.last_review;
            EXPECT_EQ(card->interval_days, c.interval_days);
            EXPECT_EQ(card->last_review, At(c.last_review));
            EXPECT_DOUBLE_EQ(card->memory.stability, 3.5);
            EXPECT_EQ(card->reviews, 2);
            std::vector<GradeEntry> log;
            ASSERT_TRUE(store->GradeLog(c.bank, c.serial, &log).ok());
            EXPECT_EQ(log.size(), 1u);
        }
        int64_t bank = 0;
        ASSERT_TRUE(store->FindBank({"/w/a.wrd", "fa"}, &bank).ok());
        EXPECT_EQ(bank, 1);
        // Two banks had claimed one path; the later one keeps it, the earlier its words.
        ASSERT_TRUE(store->FindBank({"/w/b.wrd", "fc"}, &bank).ok());
        EXPECT_EQ(bank, 3);
        ASSERT_TRUE(store->FindBank({"/w/moved-b.wrd", "fb"}, &bank).ok());
        EXPECT_EQ(bank, 2);
    }
}

// One index page zeroed, as a disk error leaves it: the store is refused with a clear error,
// and not one byte of it is written, however often it is opened.
TEST_F(ReviewStoreTest, AStoreWithADamagedPageIsRefusedAndNeverWritten) {
    {
        auto store = OpenStore();
        int64_t bank = 0;
        ASSERT_TRUE(store->FindBank({"/a.wrd", "f"}, &bank).ok());
        for (int32_t serial = 1; serial <= 2000; ++serial) {
            ASSERT_TRUE(store->Grade(bank, serial, Grade::kGood, At("2026-01-01T08:00:00Z")).ok());
        }
    }  // the last connection folds the log into the file
    int64_t page = 0, page_size = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'cards_by_due'",
                           -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        page = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        page_size = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    std::string bytes = ReadAll(path_);
    ASSERT_GT(static_cast<int64_t>(bytes.size()), page * page_size);
    std::fill_n(bytes.begin() + (page - 1) * page_size, page_size, '\0');
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
    const auto written = fs::last_write_time(path_);
    for (int opening = 0; opening < 2; ++opening) {
        std::unique_ptr<ReviewStore> store;
        const Status s = ReviewStore::Open(path_, &store);
        EXPECT_TRUE(s.IsCorruption()) << s.ToString();
        EXPECT_NE(s.message().find(path_), std::string::npos) << s.ToString();
        EXPECT_NE(s.message().find("damaged"), std::string::npos) << s.ToString();
        EXPECT_EQ(store, nullptr);
    }
    EXPECT_EQ(ReadAll(path_), bytes);
    EXPECT_EQ(fs::last_write_time(path_), written);
    EXPECT_TRUE(!fs::exists(path_ + "-wal") || fs::file_size(path_ + "-wal") == 0);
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
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(started[0]);
            std::unique_ptr<ReviewStore> store;
            if (!ReviewStore::Open(path_, &store).ok()) _exit(3);
            for (int64_t i = 0;; ++i) {
                const auto grade = static_cast<Grade>(1 + i % 4);
                const int64_t at = start + (round * 100000 + i) * 3600;
                if (!store->Grade(bank, static_cast<int32_t>(i % 13), grade, at).ok()) _exit(4);
                if (i == 0) close(started[1]);  // the first grade is in; the kill may come
            }
        }
        // The kill comes at a random moment after the child's first commit, however slow the
        // machine is to start it.
        close(started[1]);
        char byte;
        while (read(started[0], &byte, 1) > 0) {
        }
        close(started[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 120));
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

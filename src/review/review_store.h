#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "review/fsrs_scheduler.h"

struct sqlite3;

namespace lintora::review {

// The review state of one word of one bank.
struct CardState {
    int32_t serial = 0;
    MemoryState memory;
    int64_t first_review = 0;  // moments in seconds since 1970 (UTC)
    int64_t last_review = 0;
    // The learner's local day (days since 1970-01-01, see LocalDayNumber) the word is due on:
    // the day of the last review plus the interval.  A calendar day, not a moment, so that a
    // daylight-saving change never moves a review to another day.
    int64_t due_day = 0;
    int32_t interval_days = 0;
    int32_t reviews = 0;
    int32_t lapses = 0;  // grades "again"
};

// A word that is due, and on which day.
struct DueCard {
    int32_t serial = 0;
    int64_t due_day = 0;
};

// What asked for a grade: 今日复习 itself, or a practice drill by its name.
inline constexpr std::string_view kReviewGradeMode = "review";

// One entry of the grade log.
struct GradeEntry {
    int32_t serial = 0;
    Grade grade = Grade::kGood;
    int64_t at = 0;
    std::string mode{kReviewGradeMode};
};

// How a bank is recognised: its words' fingerprint and the path it is opened from.
struct BankIdentity {
    std::string path;
    std::string fingerprint;
};

// Work that must succeed together with a grade (the new-word mark of "again"): `apply` runs
// inside the grade's transaction, after its rows are written; when it fails nothing is stored.
// Should the commit fail after it, `undo` runs.
struct AlongsideGrade {
    std::function<Status()> apply;
    std::function<void()> undo;
};

// The file name of the store in the program's private data folder.
inline constexpr char kReviewStoreFile[] = "review.sqlite";

// The learner's reviews of every bank, in one SQLite database in the private data folder: one
// row per (bank, serial) with the scheduler's state, and a log of every grade.  Banks
// themselves are never changed here.  Each grade is one transaction, so a kill at any moment
// loses at most the grade being written.
class ReviewStore {
public:
    // Opens (creating or upgrading) the store.  A damaged store is refused before anything is
    // written to it.
    static Status Open(const std::string& path, std::unique_ptr<ReviewStore>* store,
                       const FsrsScheduler& scheduler = FsrsScheduler());
    ~ReviewStore();
    ReviewStore(const ReviewStore&) = delete;
    ReviewStore& operator=(const ReviewStore&) = delete;

    // The bank's id, registering it on first sight.  Every path a bank was opened from is
    // remembered with the words it held there.  A known path keeps its history when the file
    // was edited; a new path with known words shares the history of those words (a copy, a
    // renamed file).  When a path that shares its history with others changes its words, it
    // takes a copy of the history along and the others keep theirs.
    Status FindBank(const BankIdentity& identity, int64_t* bank);

    // Schedules and records one grade of a word at moment `at`, logged with `mode`; *after
    // gets the new state.
    Status Grade(int64_t bank, int32_t serial, review::Grade grade, int64_t at,
                 CardState* after = nullptr, const AlongsideGrade& alongside = {},
                 std::string_view mode = kReviewGradeMode);
    // The interval each grade would give the word at `at`, without storing anything; strictly
    // rising from "again" to "easy".
    Status Preview(int64_t bank, int32_t serial, int64_t at, std::array<int32_t, 4>* days);

    // The word's state; nullopt when it was never graded.
    Status Card(int64_t bank, int32_t serial, std::optional<CardState>* card);
    // Words due on `day` or earlier, earliest first (ties by serial).  Read from the due index
    // alone, so a long list stays quick.
    Status DueThrough(int64_t bank, int64_t day, std::vector<DueCard>* cards);
    // The earliest due day among the bank's words for which `in_bank` holds (words removed
    // from an edited bank keep their history but are never asked); nullopt when there is none.
    Status EarliestDue(int64_t bank, const std::function<bool(int32_t serial)>& in_bank,
                       std::optional<int64_t>* due_day);
    // Serials of all words of the bank that were ever graded, ascending.
    Status GradedSerials(int64_t bank, std::vector<int32_t>* serials);
    // How many words had their first review at or after `since`.
    Status CountFirstReviewsSince(int64_t bank, int64_t since, int32_t* count);
    // The grade log of a word, oldest first.
    Status GradeLog(int64_t bank, int32_t serial, std::vector<GradeEntry>* log);

private:
    ReviewStore(sqlite3* db, std::string path, const FsrsScheduler& scheduler);
    Status Error(const std::string& what) const;
    Status Exec(const char* sql);
    Status Prepare();
    Status FindBankInTransaction(const BankIdentity& identity, int64_t* bank);
    Status Plan(int64_t bank, int32_t serial, int64_t at, std::optional<CardState>* before,
                std::array<Schedule, 4>* plans);
    Status GradeInTransaction(int64_t bank, int32_t serial, review::Grade grade, int64_t at,
                              CardState* after, std::string_view mode);

    sqlite3* db_;
    std::string path_;
    FsrsScheduler scheduler_;
};

}  // namespace lintora::review

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
    int64_t due = 0;
    int32_t interval_days = 0;
    int32_t reviews = 0;
    int32_t lapses = 0;  // grades "again"
};

// A word that is due, and when.
struct DueCard {
    int32_t serial = 0;
    int64_t due = 0;
};

// One entry of the grade log.
struct GradeEntry {
    int32_t serial = 0;
    Grade grade = Grade::kGood;
    int64_t at = 0;
};

// How a bank is recognised: its words' fingerprint (the same words in a copy or under a new
// name) or, when its words were edited, its path.
struct BankIdentity {
    std::string path;
    std::string fingerprint;
};

// The file name of the store in the program's private data folder.
inline constexpr char kReviewStoreFile[] = "review.sqlite";

// The learner's reviews of every bank, in one SQLite database in the private data folder: one
// row per (bank, serial) with the scheduler's state, and a log of every grade.  Banks
// themselves are never changed.  Each grade is one transaction, so a kill at any moment loses
// at most the grade being written.
class ReviewStore {
public:
    static Status Open(const std::string& path, std::unique_ptr<ReviewStore>* store,
                       const FsrsScheduler& scheduler = FsrsScheduler());
    ~ReviewStore();
    ReviewStore(const ReviewStore&) = delete;
    ReviewStore& operator=(const ReviewStore&) = delete;

    // The bank's id, registering the bank on first sight.  A known fingerprint wins (its path
    // is brought up to date); otherwise a known path (its fingerprint is brought up to date).
    Status FindBank(const BankIdentity& identity, int64_t* bank);

    // Schedules and records one grade of a word at moment `at`; *after gets the new state.
    Status Grade(int64_t bank, int32_t serial, review::Grade grade, int64_t at,
                 CardState* after = nullptr);

    // The word's state; nullopt when it was never graded.
    Status Card(int64_t bank, int32_t serial, std::optional<CardState>* card);
    // Words due before `before`, earliest first (ties by serial).  Read from the due index
    // alone, so a long list stays quick.
    Status DueBefore(int64_t bank, int64_t before, std::vector<DueCard>* cards);
    // The earliest due moment of the bank's words; nullopt when none was graded.
    Status EarliestDue(int64_t bank, std::optional<int64_t>* due);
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
    Status GradeInTransaction(int64_t bank, int32_t serial, review::Grade grade, int64_t at,
                              CardState* after);

    sqlite3* db_;
    std::string path_;
    FsrsScheduler scheduler_;
};

}  // namespace lintora::review

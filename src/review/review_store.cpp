#include "review/review_store.h"

#include <sqlite3.h>

#include <algorithm>

#include "common/calendar_time.h"
#include "review/review_store_schema.h"
#include "review/sqlite_statement.h"

namespace lintora::review {
namespace {

// The window and the command-line tool may write at the same time, and a learner may start
// many graders at once; a writer waits this long for the others' transactions (each well
// under a millisecond) instead of failing.
constexpr int kBusyTimeoutMs = 30000;

// One column list serves reading, copying and storing cards, so its order must match ReadCard's
// indices 0 to 8 and the upsert's bind positions 2 to 10.
constexpr const char* kCardColumns =
    "serial, stability, difficulty, first_review, last_review, due_day, interval_days, reviews, "
    "lapses";

CardState ReadCard(const Statement& s) {
    CardState c;
    c.serial = static_cast<int32_t>(s.Int(0));
    c.memory = {s.Real(1), s.Real(2)};
    c.first_review = s.Int(3);
    c.last_review = s.Int(4);
    c.due_day = s.Int(5);
    c.interval_days = static_cast<int32_t>(s.Int(6));
    c.reviews = static_cast<int32_t>(s.Int(7));
    c.lapses = static_cast<int32_t>(s.Int(8));
    return c;
}

}  // namespace

ReviewStore::ReviewStore(sqlite3* db, std::string path, const FsrsScheduler& scheduler)
    : db_(db), path_(std::move(path)), scheduler_(scheduler) {}

ReviewStore::~ReviewStore() { sqlite3_close(db_); }

// Builds the message from the path, the caller's text and the connection's latest SQLite error, so
// it must run before another call replaces that error.
Status ReviewStore::Error(const std::string& what) const {
    return Status::IOError(path_ + ": " + what + ": " + sqlite3_errmsg(db_));
}

Status ReviewStore::Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return Error(sql);
    return Status::Ok();
}

Status ReviewStore::Open(const std::string& path, std::unique_ptr<ReviewStore>* store,
                         const FsrsScheduler& scheduler) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Built before rc is checked, so Error can read SQLite's message from the handle and, on any
    // early return, the destructor closes whatever handle was opened. *store is set only after
    // every step succeeds.
    std::unique_ptr<ReviewStore> opened(new ReviewStore(db, path, scheduler));
    if (rc != SQLITE_OK) return opened->Error("cannot open the review store");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    LINTORA_RETURN_IF_ERROR(opened->Prepare());
    *store = std::move(opened);
    return Status::Ok();
}

Status ReviewStore::Prepare() {
    // Checked on every open, before the first write: a few milliseconds for ten thousand
    // words, and a damaged store is never written on.
    LINTORA_RETURN_IF_ERROR(CheckStoreIntegrity(db_, path_));
    // The write-ahead log makes each commit one append to a file the system already holds, so
    // a killed program loses no committed grade; the log reaches the disk at checkpoints
    // (NORMAL), which keeps a grade well under a millisecond instead of one disk sync each.
    LINTORA_RETURN_IF_ERROR(Exec("PRAGMA journal_mode=WAL"));
    LINTORA_RETURN_IF_ERROR(Exec("PRAGMA synchronous=NORMAL"));
    // SQLite keeps foreign-key enforcement per connection, so it is switched on at each open.
    LINTORA_RETURN_IF_ERROR(Exec("PRAGMA foreign_keys=ON"));
    return BringSchemaUpToDate(db_, path_);
}

// Two phases. A read outside any transaction serves the common case. A write transaction then
// looks again, because another process may have registered the bank in between.
Status ReviewStore::FindBank(const BankIdentity& identity, int64_t* bank) {
    {
        // The usual case, a bank opened again from where it was: nothing to write.
        Statement known(db_, "SELECT bank FROM bank_paths WHERE path = ? AND fingerprint = ?");
        known.Bind(1, identity.path).Bind(2, identity.fingerprint);
        if (const int rc = known.Step(); rc == SQLITE_ROW) {
            *bank = known.Int(0);
            return Status::Ok();
        } else if (rc != SQLITE_DONE) {
            return Error("cannot look up a bank");
        }
    }
    // IMMEDIATE takes the write lock at once, so two processes cannot both find a path new and
    // register it twice; the busy timeout makes the second one wait.
    LINTORA_RETURN_IF_ERROR(Exec("BEGIN IMMEDIATE"));
    const Status s = FindBankInTransaction(identity, bank);
    if (!s.ok()) {
        Exec("ROLLBACK");
        return s;
    }
    return Exec("COMMIT");
}

Status ReviewStore::FindBankInTransaction(const BankIdentity& identity, int64_t* bank) {
    // Each write must finish in one step; any other result becomes an error carrying `what`.
    const auto step = [&](Statement& s, const char* what) {
        return s.Step() == SQLITE_DONE ? Status::Ok() : Error(what);
    };
    std::optional<int64_t> at_path;
    std::string words_at_path;
    {
        Statement s(db_, "SELECT bank, fingerprint FROM bank_paths WHERE path = ?");
        s.Bind(1, identity.path);
        if (const int rc = s.Step(); rc == SQLITE_ROW) {
            at_path = s.Int(0);
            words_at_path = s.Text(1);
        } else if (rc != SQLITE_DONE) {
            return Error("cannot look up a bank");
        }
    }
    if (at_path && words_at_path == identity.fingerprint) {  // registered meanwhile
        *bank = *at_path;
        return Status::Ok();
    }
    // The path is known but its words changed. Example: a.txt and its copy b.txt share bank 7.
    // After a.txt is edited, it gets a new bank 9 holding copies of bank 7's cards and grades,
    // while b.txt stays on 7. With no other path on bank 7, a.txt keeps 7 under its new
    // fingerprint.
    if (at_path) {
        // Edited in place: the path keeps its history.  Were other paths sharing it (copies
        // with the old words), they keep the history and this path takes a copy along.
        Statement shared(db_, "SELECT count(*) FROM bank_paths WHERE bank = ? AND path <> ?");
        shared.Bind(1, *at_path).Bind(2, identity.path);
        if (shared.Step() != SQLITE_ROW) return Error("cannot look up a bank");
        int64_t id = *at_path;
        if (shared.Int(0) > 0) {
            Statement added(db_, "INSERT INTO banks DEFAULT VALUES");
            LINTORA_RETURN_IF_ERROR(step(added, "cannot register a bank"));
            id = sqlite3_last_insert_rowid(db_);
            Statement cards(db_, std::string("INSERT INTO cards(bank, ") + kCardColumns +
                                     ") SELECT ?, " + kCardColumns +
                                     " FROM cards WHERE bank = ?");
            cards.Bind(1, id).Bind(2, *at_path);
            LINTORA_RETURN_IF_ERROR(step(cards, "cannot copy a bank's history"));
            // Copied in id order, so the new rows are inserted in the old log's order.
            Statement log(db_, "INSERT INTO grades(bank, serial, grade, at, mode) "
                               "SELECT ?, serial, grade, at, mode FROM grades WHERE bank = ? "
                               "ORDER BY id");
            log.Bind(1, id).Bind(2, *at_path);
            LINTORA_RETURN_IF_ERROR(step(log, "cannot copy a bank's history"));
        }
        Statement edited(db_, "UPDATE bank_paths SET bank = ?, fingerprint = ? WHERE path = ?");
        edited.Bind(1, id).Bind(2, identity.fingerprint).Bind(3, identity.path);
        LINTORA_RETURN_IF_ERROR(step(edited, "cannot update a bank's words"));
        *bank = id;
        return Status::Ok();
    }
    // A new path.  Known words (a copy, a renamed or moved file) share the history of the
    // path that last brought them; unknown words are a new bank.
    int64_t id = 0;
    {
        // When several paths hold these words, the most recently added one decides the bank.
        Statement by_words(db_, "SELECT bank FROM bank_paths WHERE fingerprint = ? "
                                "ORDER BY rowid DESC LIMIT 1");
        by_words.Bind(1, identity.fingerprint);
        if (const int rc = by_words.Step(); rc == SQLITE_ROW) {
            id = by_words.Int(0);
        } else if (rc != SQLITE_DONE) {
            return Error("cannot look up a bank");
        }
    }
    // Zero means no path had these words, so a fresh bank is made.
    if (id == 0) {
        Statement added(db_, "INSERT INTO banks DEFAULT VALUES");
        LINTORA_RETURN_IF_ERROR(step(added, "cannot register a bank"));
        id = sqlite3_last_insert_rowid(db_);
    }
    Statement path(db_, "INSERT INTO bank_paths(path, bank, fingerprint) VALUES(?, ?, ?)");
    path.Bind(1, identity.path).Bind(2, id).Bind(3, identity.fingerprint);
    LINTORA_RETURN_IF_ERROR(step(path, "cannot register a bank"));
    *bank = id;
    return Status::Ok();
}

// A missing row is not an error: *card is reset, meaning the word was never reviewed.
Status ReviewStore::Card(int64_t bank, int32_t serial, std::optional<CardState>* card) {
    Statement s(db_, std::string("SELECT ") + kCardColumns +
                         " FROM cards WHERE bank = ? AND serial = ?");
    s.Bind(1, bank).Bind(2, int64_t{serial});
    const int rc = s.Step();
    if (rc == SQLITE_ROW) {
        *card = ReadCard(s);
    } else if (rc == SQLITE_DONE) {
        card->reset();
    } else {
        return Error("cannot read a word's review state");
    }
    return Status::Ok();
}

// Shared by Preview and grading, so the intervals shown are exactly the ones a grade would store.
Status ReviewStore::Plan(int64_t bank, int32_t serial, int64_t at,
                         std::optional<CardState>* before, std::array<Schedule, 4>* plans) {
    LINTORA_RETURN_IF_ERROR(Card(bank, serial, before));
    std::optional<MemoryState> memory;
    int64_t elapsed_days = 0;
    // A clock set back to a day before the last review clamps to 0 and takes the same-day path.
    if (*before) {
        memory = (*before)->memory;
        // Whole calendar days: a word due tomorrow and reviewed early tomorrow morning counts
        // as one day later, not as a second review on the same day.
        elapsed_days = std::max<int64_t>(
            0, LocalDayNumber(at) - LocalDayNumber((*before)->last_review));
    }
    *plans = scheduler_.NextForEachGrade(memory, elapsed_days);
    return Status::Ok();
}

Status ReviewStore::Preview(int64_t bank, int32_t serial, int64_t at,
                            std::array<int32_t, 4>* days) {
    std::optional<CardState> before;
    std::array<Schedule, 4> plans;
    LINTORA_RETURN_IF_ERROR(Plan(bank, serial, at, &before, &plans));
    for (size_t i = 0; i < plans.size(); ++i) (*days)[i] = plans[i].interval_days;
    return Status::Ok();
}

Status ReviewStore::GradeInTransaction(int64_t bank, int32_t serial, review::Grade grade,
                                       int64_t at, CardState* after, std::string_view mode) {
    std::optional<CardState> before;
    std::array<Schedule, 4> plans;
    LINTORA_RETURN_IF_ERROR(Plan(bank, serial, at, &before, &plans));
    CardState card;
    // A first review starts from a default CardState with serial and first_review filled in;
    // reviews and lapses count up from CardState's defaults.
    if (before) {
        card = *before;
    } else {
        card.serial = serial;
        card.first_review = at;
    }
    // Grade values 1 to 4 index plans 0 to 3, so the stored interval is the rising-adjusted one.
    const Schedule& next = plans[static_cast<size_t>(grade) - 1];
    card.memory = next.memory;
    card.interval_days = next.interval_days;
    card.last_review = at;
    // due_day is a local day number: a grade on day 200 with a 3-day interval is due on day 203.
    card.due_day = LocalDayNumber(at) + next.interval_days;
    card.reviews += 1;
    if (grade == Grade::kAgain) card.lapses += 1;

    Statement upsert(db_, std::string("INSERT OR REPLACE INTO cards(bank, ") + kCardColumns +
                              ") VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    upsert.Bind(1, bank)
        .Bind(2, int64_t{serial})
        .Bind(3, card.memory.stability)
        .Bind(4, card.memory.difficulty)
        .Bind(5, card.first_review)
        .Bind(6, card.last_review)
        .Bind(7, card.due_day)
        .Bind(8, int64_t{card.interval_days})
        .Bind(9, int64_t{card.reviews})
        .Bind(10, int64_t{card.lapses});
    if (upsert.Step() != SQLITE_DONE) return Error("cannot store a word's review state");
    Statement log(db_, "INSERT INTO grades(bank, serial, grade, at, mode) VALUES(?, ?, ?, ?, ?)");
    log.Bind(1, bank)
        .Bind(2, int64_t{serial})
        .Bind(3, int64_t{static_cast<int>(grade)})
        .Bind(4, at)
        .Bind(5, mode);
    // Both writes share the caller's transaction, so a failed log insert also undoes the card
    // update once Grade rolls back.
    if (log.Step() != SQLITE_DONE) return Error("cannot log a grade");
    if (after) *after = card;
    return Status::Ok();
}

// `alongside.apply` runs inside the transaction after the grade is written, so its failure rolls
// the grade back. `undo` runs only when the commit itself fails.
Status ReviewStore::Grade(int64_t bank, int32_t serial, review::Grade grade, int64_t at,
                          CardState* after, const AlongsideGrade& alongside,
                          std::string_view mode) {
    LINTORA_RETURN_IF_ERROR(Exec("BEGIN IMMEDIATE"));
    Status s = GradeInTransaction(bank, serial, grade, at, after, mode);
    if (s.ok() && alongside.apply) s = alongside.apply();
    if (!s.ok()) {
        Exec("ROLLBACK");
        return s;
    }
    // A failed commit can leave the transaction open in SQLite, so it is rolled back before the
    // caller's work is undone.
    if (const Status committed = Exec("COMMIT"); !committed.ok()) {
        Exec("ROLLBACK");
        if (alongside.undo) alongside.undo();
        return committed;
    }
    return Status::Ok();
}

// `day` is inclusive, and rows come earliest due first, ties by serial. The list is cleared first,
// so a failure midway leaves only the rows read so far.
Status ReviewStore::DueThrough(int64_t bank, int64_t day, std::vector<DueCard>* cards) {
    cards->clear();
    Statement s(db_, "SELECT serial, due_day FROM cards WHERE bank = ? AND due_day <= ? "
                     "ORDER BY due_day, serial");
    s.Bind(1, bank).Bind(2, day);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        cards->push_back({static_cast<int32_t>(s.Int(0)), s.Int(1)});
    }
    return rc == SQLITE_DONE ? Status::Ok() : Error("cannot list the due words");
}

// `in_bank` skips serials no longer in the bank. If none remain, due_day stays empty and Ok is
// returned.
Status ReviewStore::EarliestDue(int64_t bank, const std::function<bool(int32_t)>& in_bank,
                                std::optional<int64_t>* due_day) {
    due_day->reset();
    // In due order, so the walk stops at the first word still in the bank.
    Statement s(db_, "SELECT serial, due_day FROM cards WHERE bank = ? ORDER BY due_day, serial");
    s.Bind(1, bank);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        if (in_bank(static_cast<int32_t>(s.Int(0)))) {
            *due_day = s.Int(1);
            return Status::Ok();
        }
    }
    return rc == SQLITE_DONE ? Status::Ok() : Error("cannot read the next due word");
}

Status ReviewStore::GradedSerials(int64_t bank, std::vector<int32_t>* serials) {
    serials->clear();
    Statement s(db_, "SELECT serial FROM cards WHERE bank = ? ORDER BY serial");
    s.Bind(1, bank);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) serials->push_back(static_cast<int32_t>(s.Int(0)));
    return rc == SQLITE_DONE ? Status::Ok() : Error("cannot list the reviewed words");
}

// `since` is compared with first_review, which holds the `at` of a word's first grade.
Status ReviewStore::CountFirstReviewsSince(int64_t bank, int64_t since, int32_t* count) {
    Statement s(db_, "SELECT count(*) FROM cards WHERE bank = ? AND first_review >= ?");
    s.Bind(1, bank).Bind(2, since);
    if (s.Step() != SQLITE_ROW) return Error("cannot count today's new words");
    *count = static_cast<int32_t>(s.Int(0));
    return Status::Ok();
}

// Grades are cast back from their stored values of 1 to 4. Id order is the order in which they
// were logged.
Status ReviewStore::GradeLog(int64_t bank, int32_t serial, std::vector<GradeEntry>* log) {
    log->clear();
    Statement s(db_, "SELECT serial, grade, at, mode FROM grades WHERE bank = ? AND serial = ? "
                     "ORDER BY id");
    s.Bind(1, bank).Bind(2, int64_t{serial});
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        log->push_back({static_cast<int32_t>(s.Int(0)), static_cast<review::Grade>(s.Int(1)),
                        s.Int(2), s.Text(3)});
    }
    return rc == SQLITE_DONE ? Status::Ok() : Error("cannot read the grade log");
}

}  // namespace lintora::review

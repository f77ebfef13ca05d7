#include "review/review_store.h"

#include <sqlite3.h>

#include <algorithm>

#include "common/calendar_time.h"
#include "review/sqlite_statement.h"

namespace lintora::review {
namespace {

constexpr int kSchemaVersion = 1;
constexpr int64_t kSecondsPerDay = 86400;

// The window and the command-line tool may write at the same time; a writer waits this long
// for the other's transaction instead of failing.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS banks(
  id INTEGER PRIMARY KEY,
  fingerprint TEXT NOT NULL UNIQUE,
  path TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS banks_by_path ON banks(path);
CREATE TABLE IF NOT EXISTS cards(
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
CREATE INDEX IF NOT EXISTS cards_by_due ON cards(bank, due, serial);
CREATE TABLE IF NOT EXISTS grades(
  id INTEGER PRIMARY KEY,
  bank INTEGER NOT NULL REFERENCES banks(id),
  serial INTEGER NOT NULL,
  grade INTEGER NOT NULL CHECK(grade BETWEEN 1 AND 4),
  at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS grades_by_card ON grades(bank, serial, id);
)sql";

constexpr const char* kCardColumns =
    "serial, stability, difficulty, first_review, last_review, due, interval_days, reviews, "
    "lapses";

CardState ReadCard(const Statement& s) {
    CardState c;
    c.serial = static_cast<int32_t>(s.Int(0));
    c.memory = {s.Real(1), s.Real(2)};
    c.first_review = s.Int(3);
    c.last_review = s.Int(4);
    c.due = s.Int(5);
    c.interval_days = static_cast<int32_t>(s.Int(6));
    c.reviews = static_cast<int32_t>(s.Int(7));
    c.lapses = static_cast<int32_t>(s.Int(8));
    return c;
}

}  // namespace

ReviewStore::ReviewStore(sqlite3* db, std::string path, const FsrsScheduler& scheduler)
    : db_(db), path_(std::move(path)), scheduler_(scheduler) {}

ReviewStore::~ReviewStore() { sqlite3_close(db_); }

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
    std::unique_ptr<ReviewStore> opened(new ReviewStore(db, path, scheduler));
    if (rc != SQLITE_OK) return opened->Error("cannot open the review store");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The write-ahead log makes each commit one append to a file the system already holds, so
    // a killed program loses no committed grade; the log reaches the disk at checkpoints
    // (NORMAL), which keeps a grade well under a millisecond instead of one disk sync each.
    LINTORA_RETURN_IF_ERROR(opened->Exec("PRAGMA journal_mode=WAL"));
    LINTORA_RETURN_IF_ERROR(opened->Exec("PRAGMA synchronous=NORMAL"));
    LINTORA_RETURN_IF_ERROR(opened->Exec("PRAGMA foreign_keys=ON"));
    Statement version(db, "PRAGMA user_version");
    if (version.Step() != SQLITE_ROW) return opened->Error("cannot read the schema version");
    if (version.Int(0) > kSchemaVersion) {
        return Status::NotSupported(path + ": the review store was written by a newer version");
    }
    LINTORA_RETURN_IF_ERROR(opened->Exec("BEGIN IMMEDIATE"));
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA user_version=1", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const Status error = opened->Error("cannot create the tables");
        opened->Exec("ROLLBACK");
        return error;
    }
    LINTORA_RETURN_IF_ERROR(opened->Exec("COMMIT"));
    *store = std::move(opened);
    return Status::Ok();
}

Status ReviewStore::FindBank(const BankIdentity& identity, int64_t* bank) {
    LINTORA_RETURN_IF_ERROR(Exec("BEGIN IMMEDIATE"));
    const auto finish = [&](int64_t id) -> Status {
        LINTORA_RETURN_IF_ERROR(Exec("COMMIT"));
        *bank = id;
        return Status::Ok();
    };
    const auto fail = [&](const std::string& what) {
        const Status error = Error(what);
        Exec("ROLLBACK");
        return error;
    };
    {
        Statement by_words(db_, "SELECT id FROM banks WHERE fingerprint = ?");
        by_words.Bind(1, identity.fingerprint);
        if (const int rc = by_words.Step(); rc == SQLITE_ROW) {
            const int64_t id = by_words.Int(0);
            Statement moved(db_, "UPDATE banks SET path = ? WHERE id = ? AND path <> ?");
            moved.Bind(1, identity.path).Bind(2, id).Bind(3, identity.path);
            if (moved.Step() != SQLITE_DONE) return fail("cannot update a bank's path");
            return finish(id);
        } else if (rc != SQLITE_DONE) {
            return fail("cannot look up a bank");
        }
    }
    {
        // Same place, other words: the bank was edited; its history stays with it.
        Statement by_path(db_, "SELECT id FROM banks WHERE path = ? ORDER BY id DESC LIMIT 1");
        by_path.Bind(1, identity.path);
        if (const int rc = by_path.Step(); rc == SQLITE_ROW) {
            const int64_t id = by_path.Int(0);
            Statement edited(db_, "UPDATE banks SET fingerprint = ? WHERE id = ?");
            edited.Bind(1, identity.fingerprint).Bind(2, id);
            if (edited.Step() != SQLITE_DONE) return fail("cannot update a bank's fingerprint");
            return finish(id);
        } else if (rc != SQLITE_DONE) {
            return fail("cannot look up a bank");
        }
    }
    Statement added(db_, "INSERT INTO banks(fingerprint, path) VALUES(?, ?)");
    added.Bind(1, identity.fingerprint).Bind(2, identity.path);
    if (added.Step() != SQLITE_DONE) return fail("cannot register a bank");
    return finish(sqlite3_last_insert_rowid(db_));
}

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

Status ReviewStore::GradeInTransaction(int64_t bank, int32_t serial, review::Grade grade,
                                       int64_t at, CardState* after) {
    std::optional<CardState> before;
    LINTORA_RETURN_IF_ERROR(Card(bank, serial, &before));
    CardState card;
    if (before) {
        card = *before;
    } else {
        card.serial = serial;
        card.first_review = at;
    }
    std::optional<MemoryState> memory;
    int64_t elapsed_days = 0;
    if (before) {
        memory = before->memory;
        // Whole calendar days: a word due tomorrow and reviewed early tomorrow morning counts
        // as one day later, not as a second review on the same day.
        elapsed_days = std::max<int64_t>(
            0, LocalDayNumber(at) - LocalDayNumber(before->last_review));
    }
    const Schedule next = scheduler_.Next(memory, elapsed_days, grade);
    card.memory = next.memory;
    card.interval_days = next.interval_days;
    card.last_review = at;
    card.due = at + int64_t{next.interval_days} * kSecondsPerDay;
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
        .Bind(7, card.due)
        .Bind(8, int64_t{card.interval_days})
        .Bind(9, int64_t{card.reviews})
        .Bind(10, int64_t{card.lapses});
    if (upsert.Step() != SQLITE_DONE) return Error("cannot store a word's review state");
    Statement log(db_, "INSERT INTO grades(bank, serial, grade, at) VALUES(?, ?, ?, ?)");
    log.Bind(1, bank).Bind(2, int64_t{serial}).Bind(3, int64_t{static_cast<int>(grade)}).Bind(4, at);
    if (log.Step() != SQLITE_DONE) return Error("cannot log a grade");
    if (after) *after = card;
    return Status::Ok();
}

Status ReviewStore::Grade(int64_t bank, int32_t serial, review::Grade grade, int64_t at,
                          CardState* after) {
    LINTORA_RETURN_IF_ERROR(Exec("BEGIN IMMEDIATE"));
    const Status s = GradeInTransaction(bank, serial, grade, at, after);
    if (!s.ok()) {
        Exec("ROLLBACK");
        return s;
    }
    return Exec("COMMIT");
}

Status ReviewStore::DueBefore(int64_t bank, int64_t before, std::vector<DueCard>* cards) {
    cards->clear();
    Statement s(db_, "SELECT serial, due FROM cards WHERE bank = ? AND due < ? "
                     "ORDER BY due, serial");
    s.Bind(1, bank).Bind(2, before);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        cards->push_back({static_cast<int32_t>(s.Int(0)), s.Int(1)});
    }
    return rc == SQLITE_DONE ? Status::Ok() : Error("cannot list the due words");
}

Status ReviewStore::EarliestDue(int64_t bank, std::optional<int64_t>* due) {
    Statement s(db_, "SELECT min(due) FROM cards WHERE bank = ?");
    s.Bind(1, bank);
    if (s.Step() != SQLITE_ROW) return Error("cannot read the next due word");
    if (s.IsNull(0)) {
        due->reset();
    } else {
        *due = s.Int(0);
    }
    return Status::Ok();
}

Status ReviewStore::GradedSerials(int64_t bank, std::vector<int32_t>* serials) {
    serials->clear();
    Statement s(db_, "SELECT serial FROM cards WHERE bank = ? ORDER BY serial");
    s.Bind(1, bank);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) serials->push_back(static_cast<int32_t>(s.Int(0)));
    return rc == SQLITE_DONE ? Status::Ok() : Error("cannot list the reviewed words");
}

Status ReviewStore::CountFirstReviewsSince(int64_t bank, int64_t since, int32_t* count) {
    Statement s(db_, "SELECT count(*) FROM cards WHERE bank = ? AND first_review >= ?");
    s.Bind(1, bank).Bind(2, since);
    if (s.Step() != SQLITE_ROW) return Error("cannot count today's new words");
    *count = static_cast<int32_t>(s.Int(0));
    return Status::Ok();
}

Status ReviewStore::GradeLog(int64_t bank, int32_t serial, std::vector<GradeEntry>* log) {
    log->clear();
    Statement s(db_, "SELECT serial, grade, at FROM grades WHERE bank = ? AND serial = ? "
                     "ORDER BY id");
    s.Bind(1, bank).Bind(2, int64_t{serial});
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        log->push_back({static_cast<int32_t>(s.Int(0)), static_cast<review::Grade>(s.Int(1)),
                        s.Int(2)});
    }
    return rc == SQLITE_DONE ? Status::Ok() : Error("cannot read the grade log");
}

}  // namespace lintora::review

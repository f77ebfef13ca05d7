#include "review/review_store_schema.h"

#include <sqlite3.h>

#include "common/calendar_time.h"
#include "review/sqlite_statement.h"

namespace lintora::review {
namespace {

constexpr int kSchemaVersion = 3;

// The columns of the two tables version 2 changed, for the new store and for the upgrade.
constexpr const char* kBankPathsColumns = R"sql((
  path TEXT PRIMARY KEY,
  bank INTEGER NOT NULL REFERENCES banks(id),
  fingerprint TEXT NOT NULL))sql";
constexpr const char* kCardsColumns = R"sql((
  bank INTEGER NOT NULL REFERENCES banks(id),
  serial INTEGER NOT NULL,
  stability REAL NOT NULL,
  difficulty REAL NOT NULL,
  first_review INTEGER NOT NULL,
  last_review INTEGER NOT NULL,
  due_day INTEGER NOT NULL,
  interval_days INTEGER NOT NULL,
  reviews INTEGER NOT NULL,
  lapses INTEGER NOT NULL,
  PRIMARY KEY(bank, serial)) WITHOUT ROWID)sql";

std::string NewSchema() {
    return std::string("CREATE TABLE banks(id INTEGER PRIMARY KEY);\n") +
           "CREATE TABLE bank_paths" + kBankPathsColumns + ";\n" +
           "CREATE INDEX bank_paths_by_fingerprint ON bank_paths(fingerprint);\n" +
           "CREATE TABLE cards" + kCardsColumns + ";\n" + R"sql(
CREATE INDEX cards_by_due ON cards(bank, due_day, serial);
CREATE TABLE grades(
  id INTEGER PRIMARY KEY,
  bank INTEGER NOT NULL REFERENCES banks(id),
  serial INTEGER NOT NULL,
  grade INTEGER NOT NULL CHECK(grade BETWEEN 1 AND 4),
  at INTEGER NOT NULL,
  mode TEXT NOT NULL DEFAULT 'review');
CREATE INDEX grades_by_card ON grades(bank, serial, id);
PRAGMA user_version=3;
)sql";
}

// From version 1: each card is due on the local day of its last review plus its interval,
// which is the day its old due moment was meant to fall on (the old moment, a multiple of
// 86,400 seconds later, slips to a neighbouring day across a daylight-saving change).  Each
// bank keeps its one path with its fingerprint; where two banks had claimed one path, the
// later one keeps it, as the old lookup by path chose, and the earlier one keeps its words
// under a name no absolute path can have ("#id"), so a copy of them still finds it.  Tables
// are rebuilt with foreign keys off (the caller's duty), the only way SQLite changes a
// column's constraints.
std::string UpgradeFromVersion1() {
    return std::string(R"sql(
CREATE TABLE banks_v2(id INTEGER PRIMARY KEY);
INSERT INTO banks_v2(id) SELECT id FROM banks;
CREATE TABLE bank_paths)sql") + kBankPathsColumns + R"sql(;
INSERT OR IGNORE INTO bank_paths(path, bank, fingerprint)
  SELECT path, id, fingerprint FROM banks ORDER BY id DESC;
INSERT INTO bank_paths(path, bank, fingerprint)
  SELECT '#' || id, id, fingerprint FROM banks WHERE id NOT IN (SELECT bank FROM bank_paths);
CREATE INDEX bank_paths_by_fingerprint ON bank_paths(fingerprint);
CREATE TABLE cards_v2)sql" + kCardsColumns + R"sql(;
INSERT INTO cards_v2 SELECT bank, serial, stability, difficulty, first_review, last_review,
  lintora_local_day(last_review) + interval_days, interval_days, reviews, lapses FROM cards;
DROP TABLE cards;
ALTER TABLE cards_v2 RENAME TO cards;
CREATE INDEX cards_by_due ON cards(bank, due_day, serial);
DROP TABLE banks;
ALTER TABLE banks_v2 RENAME TO banks;
PRAGMA user_version=2;
)sql";
}

// From version 2: each grade says what asked for it; every earlier one came from 今日复习.
constexpr const char* kUpgradeFromVersion2 = R"sql(
ALTER TABLE grades ADD COLUMN mode TEXT NOT NULL DEFAULT 'review';
PRAGMA user_version=3;
)sql";

void LocalDayFunction(sqlite3_context* context, int, sqlite3_value** values) {
    sqlite3_result_int64(context, LocalDayNumber(sqlite3_value_int64(values[0])));
}

Status Failure(sqlite3* db, const std::string& path, const std::string& what) {
    return Status::IOError(path + ": " + what + ": " + sqlite3_errmsg(db));
}

Status Exec(sqlite3* db, const std::string& path, const char* sql, const char* what) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Failure(db, path, what);
    }
    return Status::Ok();
}

Status ReadVersion(sqlite3* db, const std::string& path, int* version) {
    // Finished before the caller's write transaction begins: a statement left stepped keeps
    // its read transaction open, and SQLite refuses to upgrade that to a write at once, without
    // waiting for the busy timeout.
    Statement s(db, "PRAGMA user_version");
    if (s.Step() != SQLITE_ROW) return Failure(db, path, "cannot read the schema version");
    *version = static_cast<int>(s.Int(0));
    return Status::Ok();
}

Status Upgrade(sqlite3* db, const std::string& path, int version) {
    if (version == 0) return Exec(db, path, NewSchema().c_str(), "cannot create the tables");
    if (version == 1) {
        if (sqlite3_create_function_v2(db, "lintora_local_day", 1, SQLITE_UTF8, nullptr,
                                       LocalDayFunction, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return Failure(db, path, "cannot upgrade the review store");
        }
        LINTORA_RETURN_IF_ERROR(
            Exec(db, path, UpgradeFromVersion1().c_str(), "cannot upgrade the review store"));
        Statement dangling(db, "PRAGMA foreign_key_check");
        if (dangling.Step() != SQLITE_DONE) {
            return Status::Corruption(path + ": the review store refers to banks it does not hold");
        }
    }
    return Exec(db, path, kUpgradeFromVersion2, "cannot upgrade the review store");
}

}  // namespace

Status CheckStoreIntegrity(sqlite3* db, const std::string& path) {
    Statement check(db, "PRAGMA quick_check(1)");
    const int rc = check.Step();
    if (rc == SQLITE_ROW && check.Text(0) == "ok") return Status::Ok();
    const std::string detail = rc == SQLITE_ROW ? check.Text(0) : sqlite3_errmsg(db);
    return Status::Corruption(path + ": the review store is damaged and was left as it is (" +
                              detail + ")");
}

Status BringSchemaUpToDate(sqlite3* db, const std::string& path) {
    int version = 0;
    LINTORA_RETURN_IF_ERROR(ReadVersion(db, path, &version));
    if (version == kSchemaVersion) return Status::Ok();
    if (version > kSchemaVersion) {
        return Status::NotSupported(path + ": the review store was written by a newer version");
    }
    // Foreign keys cannot be switched inside a transaction; the rebuilt tables would trip them.
    LINTORA_RETURN_IF_ERROR(Exec(db, path, "PRAGMA foreign_keys=OFF", "cannot upgrade"));
    Status s = Exec(db, path, "BEGIN IMMEDIATE", "cannot lock the review store");
    if (s.ok()) {
        // Another program may have done it while this one waited for the lock.
        s = ReadVersion(db, path, &version);
        if (s.ok() && version < kSchemaVersion) s = Upgrade(db, path, version);
        s = s.ok() ? Exec(db, path, "COMMIT", "cannot store the upgraded tables") : s;
        if (!s.ok()) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    const Status keys = Exec(db, path, "PRAGMA foreign_keys=ON", "cannot check references");
    return s.ok() ? keys : s;
}

}  // namespace lintora::review

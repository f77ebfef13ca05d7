/*
 * Wraps one prepared statement so callers can bind, step and read without checking each return
 * code. A failed prepare is kept in rc_ and handed back by every Step, so the first Step reports
 * it. Bind returns the statement so bindings chain, and Reset clears step state and bindings so
 * one statement can run again in a loop.
 */
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace lintora::review {

// A prepared SQLite statement, finalized when it goes out of scope.  Binds count from 1,
// columns from 0, as SQLite does.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) {
        // The explicit length lets a string_view that is not null-terminated be prepared. On
        // failure rc_ holds the error and stmt_ may stay null.
        rc_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    }
    // sqlite3_finalize accepts a null statement, so a failed prepare needs no check here.
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }

    Statement& Bind(int i, int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& Bind(int i, double v) {
        sqlite3_bind_double(stmt_, i, v);
        return *this;
    }
    Statement& Bind(int i, std::string_view v) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so `v` may end right after the bind.
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return prepared() ? sqlite3_step(stmt_) : rc_; }
    // Ready to run again, with fresh bindings.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    bool IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    double Real(int col) const { return sqlite3_column_double(stmt_, col); }
    // sqlite3_column_bytes is read after sqlite3_column_text so it counts the text's bytes, and
    // embedded zero bytes are kept. A NULL column gives an empty string.
    std::string Text(int col) const {
        const auto* text = sqlite3_column_text(stmt_, col);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
                    : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

}  // namespace lintora::review

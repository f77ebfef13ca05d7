#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora::anki {

// An SQLite database held in memory: a deck's collection is built here and saved as bytes
// into the package, and a package's collection is read from its bytes without a scratch file.
class MemoryDatabase {
  public:
    MemoryDatabase() = default;
    ~MemoryDatabase();
    MemoryDatabase(const MemoryDatabase&) = delete;
    MemoryDatabase& operator=(const MemoryDatabase&) = delete;

    // A new, empty database.
    Status Create();
    // The database whose file contents are `bytes` (read only); `name` is for messages.
    Status Load(std::string bytes, const std::string& name);
    // The database as file contents.
    Status Save(std::string* bytes);

    // Runs statements that return no rows.
    Status Execute(std::string_view sql);
    // "NAME: what SQLite says" for the last failure.
    Status Error(std::string_view what) const;

    sqlite3* db() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
    std::string name_;
};

}  // namespace lintora::anki

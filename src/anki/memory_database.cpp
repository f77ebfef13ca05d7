/*
 * Wraps one SQLite connection to an in-memory database that is either empty (Create) or filled
 * read only from a file's bytes (Load), and turns it back into file bytes (Save). Create or Load
 * must come first, since every later call uses the connection they open, and each failure is
 * reported through Error under the name set then.
 */
#include "anki/memory_database.h"

#include <cstring>

namespace lintora::anki {

// sqlite3_close accepts a null handle, so a database that was never opened is fine here.
MemoryDatabase::~MemoryDatabase() {
    sqlite3_close(db_);
}

Status MemoryDatabase::Create() {
    name_ = "collection";
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) return Error("cannot create");
    return Status::Ok();
}

Status MemoryDatabase::Load(std::string bytes, const std::string& name) {
    name_ = name;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) return Error("cannot open");
    // SQLite takes over a copy it may free: the bytes must come from its own allocator.
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
    if (copy == nullptr) return Status::IOError(name + ": out of memory");
    std::memcpy(copy, bytes.data(), bytes.size());
    if (sqlite3_deserialize(db_, "main", copy, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) !=
        SQLITE_OK) {
        return Error("not a collection");
    }
    // A file that is not a database fails only when it is first read.
    return Execute("SELECT count(*) FROM sqlite_schema");
}

Status MemoryDatabase::Save(std::string* bytes) {
    sqlite3_int64 size = 0;
    // With no flags SQLite returns a fresh copy from its own allocator, which is why it is
    // released with sqlite3_free once copied.
    unsigned char* data = sqlite3_serialize(db_, "main", &size, 0);
    if (data == nullptr) return Error("cannot save");
    bytes->assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
    sqlite3_free(data);
    return Status::Ok();
}

Status MemoryDatabase::Execute(std::string_view sql) {
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Error("database error");
    }
    return Status::Ok();
}

Status MemoryDatabase::Error(std::string_view what) const {
    // sqlite3_open leaves the handle null only when it could not allocate a connection, so that
    // case gets a fixed detail.
    const char* detail = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    return Status::Corruption(name_ + ": " + std::string(what) + " (" + detail + ")");
}

}  // namespace lintora::anki

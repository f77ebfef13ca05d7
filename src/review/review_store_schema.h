#pragma once

#include <string>

#include "common/status.h"

struct sqlite3;

namespace lintora::review {

// The tables of the review store, created on a new store and upgraded on an older one, in one
// transaction.  Version 1 kept each card's due moment and one path per bank; version 2 keeps the
// due local day and every path a bank was opened from.  `path` only names the store in errors.
Status BringSchemaUpToDate(sqlite3* db, const std::string& path);

// Refuses a store whose pages are damaged, before anything writes to it.
Status CheckStoreIntegrity(sqlite3* db, const std::string& path);

}  // namespace lintora::review

#pragma once

#include <ostream>
#include <string>

#include "common/status.h"
#include "jet/database.h"

namespace lintora::jet {

// Writes the table as CSV the way `mdb-export -D '%Y-%m-%d' -T '%Y-%m-%d %H:%M:%S' -b hex`
// does: a header row of column names; text, memo, date, binary, OLE and GUID values in double
// quotes with inner quotes doubled; NULL and empty values as empty unquoted fields; binary
// types as upper-case hex; rows ended by "\n".
Status WriteTableCsv(const Table& table, std::ostream& out);

// One CSV line (without the "\n") for a row of table.
void AppendCsvRow(const Table& table, const Row& row, std::string* line);

}  // namespace lintora::jet

#pragma once

// Creating a new Jet 4.0 database that holds one table.
//
//   jet::TableSchema schema{"devavozuz", {{"序号", jet::ColumnKind::kLong},
//                                     {"单词", jet::ColumnKind::kText, 255},
//                                     {"释义", jet::ColumnKind::kMemo}}};
//   std::vector<jet::WriterRow> rows = {{1, "apple", "n. 苹果"}, {2, "pear", std::nullopt}};
//   Status s = jet::CreateDatabaseFile("words.wrd", schema, rows);
//
// The file copies the layout Jet itself gives an empty database (system tables MSysObjects,
// MSysACEs, MSysQueries, MSysRelationships), with the catalog left unindexed; the user table
// gets no index, so later in-place updates never touch index pages.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/status.h"

namespace lintora::jet {

enum class ColumnKind { kLong, kText, kMemo };

struct ColumnSchema {
    std::string name;  // UTF-8
    ColumnKind kind = ColumnKind::kText;
    int text_size = 255;  // kText only: the most UTF-16 units a value may have (1..255)
};

struct TableSchema {
    std::string name;                 // UTF-8
    std::vector<ColumnSchema> columns;  // in column order
};

// A value: int32_t for kLong; UTF-8 text for kText and kMemo.  std::nullopt is NULL.
using WriterValue = std::optional<std::variant<int32_t, std::string>>;
using WriterRow = std::vector<WriterValue>;

struct WriterOptions {
    // ANSI code page recorded in the header; Jet 4 text is Unicode, so this is informational.
    uint16_t code_page = 936;
    // Creation time (OLE date: days since 1899-12-30) for the header and the catalog rows;
    // nullopt = now.
    std::optional<double> creation_date;
};

// Builds the whole file in memory.  InvalidArgument (naming the row and column) for a schema or
// row that cannot be stored: wrong value count or kind, text longer than its column, invalid
// UTF-8 or a NUL character, duplicate or empty names, a file beyond 2 GB.
Status BuildDatabase(const TableSchema& schema, const std::vector<WriterRow>& rows,
                     std::string* file_bytes, const WriterOptions& options = {});

enum class ExistingFile { kRefuse, kReplace };

// Builds the file and stores it at path through a temporary file in the same folder that is
// renamed into place, so there is never a half-written file under that name.  An existing
// file is kept and the call fails (InvalidArgument) unless existing is kReplace.
Status CreateDatabaseFile(const std::string& path, const TableSchema& schema,
                          const std::vector<WriterRow>& rows,
                          ExistingFile existing = ExistingFile::kRefuse,
                          const WriterOptions& options = {});

}  // namespace lintora::jet

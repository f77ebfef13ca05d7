/*
 * Registers the dump command. It opens a Jet database file read-only and either lists its tables
 * or writes one table as CSV to standard output, and returns the failure exit status on any error.
 */
#include <iostream>

#include "cli/command.h"
#include "jet/database.h"

namespace lintora::cli {
namespace {

int RunDump(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return Fail("usage: lintora-cli dump FILE [TABLE]");
    std::unique_ptr<jet::Database> db;
    Status s = jet::Database::Open(args[0], jet::Database::Mode::kReadOnly, &db);
    if (!s.ok()) return Fail(s.ToString());
    if (args.size() == 1) {
        std::vector<std::string> names;
        s = db->ListTables(&names);
        if (!s.ok()) return Fail(s.ToString());
        for (const auto& name : names) std::cout << name << '\n';
    } else {
        std::unique_ptr<jet::Table> table;
        s = db->OpenTable(args[1], &table);
        if (s.ok()) s = jet::WriteTableCsv(*table, std::cout);
        if (!s.ok()) {
            std::cout.flush();
            return Fail(s.ToString());
        }
    }
    std::cout.flush();
    // The stream's state is checked only after the flush, so a write failure that stayed hidden in
    // buffered output is still reported.
    if (!std::cout) return Fail("writing to standard output failed");
    return 0;
}

const CommandRegistration kDump(Command{
    "dump", "FILE [TABLE]",
    "list the user tables of a Jet 4.0 file, or print TABLE as CSV (as mdb-export does)", RunDump});

}  // namespace
}  // namespace lintora::cli

// The Jet engine on arbitrary files: open, list, read every row twice (by the scan and on its
// own by its id), turn every field into text, and flip each Text value; any damage must end in
// an error, never a crash or an out-of-bounds access.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "jet/database.h"
using namespace lintora;

namespace {

void ReadEveryField(const jet::Row& row, size_t* sink) {
    for (const jet::Value& v : row.values) *sink += v.ToText().size();
}

void Exercise(const jet::Table& table, jet::Table* writable) {
    std::vector<jet::Row> rows;
    if (!table.ReadAll(&rows).ok()) return;
    size_t sink = 0;
    for (const jet::Row& r : rows) {
        ReadEveryField(r, &sink);
        jet::Row again;
        if (table.ReadRow(r.id, &again).ok()) {
            // The same row read alone must hold what the scan found.
            if (again.values.size() != r.values.size()) __builtin_trap();
            ReadEveryField(again, &sink);
        }
    }
    // An id that names no row: an error, not a stray read.
    jet::Row none;
    (void)table.ReadRow(jet::RowId{0xFFFFFFu, 0xFF}, &none);
    if (!writable) return;
    for (const jet::Row& r : rows)
        for (size_t c = 0; c < table.columns().size(); ++c)
            if (table.columns()[c].type == 0x0A) {
                (void)writable->UpdateText(r.id, static_cast<int>(c), "1");
                (void)writable->UpdateText(r.id, static_cast<int>(c), "");
            }
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/dev/shm/fuzz-" + std::to_string(getpid()) + ".mdb";
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(data, 1, size, f);
    fclose(f);
    std::unique_ptr<jet::Database> db;
    if (!jet::Database::Open(path, jet::Database::Mode::kReadWrite, &db).ok()) return 0;
    std::vector<std::string> names;
    if (!db->ListTables(&names).ok()) return 0;
    names.push_back("MSysObjects");
    for (auto& n : names) {
        std::unique_ptr<jet::Table> t;
        if (!db->OpenTable(n, &t).ok()) continue;
        Exercise(*t, n == "MSysObjects" ? nullptr : t.get());
    }
    return 0;
}

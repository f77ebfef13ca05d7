// The Jet engine on arbitrary files: open, list, read every row and flip each Text value in
// place; any damage must end in an error, never a crash or an out-of-bounds access.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "jet/database.h"
using namespace lintora;
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/dev/shm/fuzz-" + std::to_string(getpid()) + ".mdb";
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(data, 1, size, f);
    fclose(f);
    std::unique_ptr<jet::Database> db;
    if (!jet::Database::Open(path, jet::Database::Mode::kReadWrite, &db).ok()) return 0;
    std::vector<std::string> names;
    if (!db->ListTables(&names).ok()) return 0;
    for (auto& n : names) {
        std::unique_ptr<jet::Table> t;
        if (!db->OpenTable(n, &t).ok()) continue;
        std::vector<jet::Row> rows;
        if (t->ReadAll(&rows).ok()) {
            for (auto& r : rows)
                for (size_t c = 0; c < t->columns().size(); ++c)
                    if (t->columns()[c].type == 0x0A) (void)t->UpdateText(r.id, (int)c, "1");
        }
    }
    return 0;
}

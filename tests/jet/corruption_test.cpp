// Damaged files end in an error value: never a crash, a hang or an out-of-bounds read.  Run
// once under -fsanitize=address,undefined to be sure of the last part.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <random>

#include "jet/database.h"
#include "jet/format/jet_format.h"
#include "jet_test_util.h"

namespace lintora::jet {
namespace {

// Opens the file and reads every row of every table; the first error ends it.
Status ReadEverything(const std::string& path) {
    std::unique_ptr<Database> db;
    Status s = Database::Open(path, Database::Mode::kReadOnly, &db);
    if (!s.ok()) return s;
    std::vector<std::string> names;
    s = db->ListTables(&names);
    for (size_t i = 0; s.ok() && i < names.size(); ++i) {
        std::unique_ptr<Table> table;
        s = db->OpenTable(names[i], &table);
        if (s.ok()) s = table->Scan([](const Row&) { return Status::Ok(); });
    }
    return s;
}

// Writes a copy of `original` with `damage` done to it, and reads all of it.
Status ReadDamagedCopy(const std::string& original,
                       const std::function<void(std::string*)>& damage) {
    std::string bytes = original;
    damage(&bytes);
    const auto path = testing::ScratchDir() / "damaged.mdb";
    testing::WriteFile(path, bytes);
    return ReadEverything(path.string());
}

void Put32At(std::string* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<char>(v >> (8 * i));
}
void Put16At(std::string* b, size_t at, uint16_t v) {
    (*b)[at] = static_cast<char>(v);
    (*b)[at + 1] = static_cast<char>(v >> 8);
}

// jet4-memo-inline-single-chain: the table definition at page 15 continues at page 19; the
// user data and the chained OLE value sit on later pages.  Offsets are those of that file.
constexpr uint32_t kTdef = 15;
size_t PageAt(uint32_t n) {
    return size_t{n} * kPageSize;
}

TEST(CorruptionTest, EachDamageEndsInAnErrorNamingTheFile) {
    SKIP_WITHOUT_FIXTURES();
    const std::string name = "jet4-memo-inline-single-chain.mdb";
    const std::string original = testing::ReadFile(testing::FixtureDir() / name);
    ASSERT_TRUE(ReadEverything((testing::FixtureDir() / name).string()).ok());

    // Locate the user table's first data page and its chained long value from the bytes.
    uint32_t data_page = 0;
    for (uint32_t p = 3; p < original.size() / kPageSize && data_page == 0; ++p) {
        const uint8_t* pg = reinterpret_cast<const uint8_t*>(original.data()) + PageAt(p);
        if (pg[0] == kPageData && (pg[4] | pg[5] << 8 | pg[6] << 16 | pg[7] << 24) == kTdef) {
            data_page = p;
        }
    }
    ASSERT_NE(data_page, 0u);
    // The head of the user table's 6-piece OLE chain: the LVAL row 0 with the longest chain of
    // LVAL rows 0 behind it (catalog properties may have short chains of their own).
    auto is_lval = [&](uint32_t p) {
        return PageAt(p + 1) <= original.size() && original.compare(PageAt(p) + 4, 4, "LVAL") == 0;
    };
    auto next_of = [&](uint32_t p) -> uint32_t {
        const uint8_t* pg = reinterpret_cast<const uint8_t*>(original.data()) + PageAt(p);
        const uint16_t start = (pg[14] | pg[15] << 8) & 0x1FFF;
        if ((pg[start] | pg[start + 1] << 8 | pg[start + 2] << 16 | pg[start + 3] << 24) == 0)
            return 0;
        return pg[start + 1] | pg[start + 2] << 8 | pg[start + 3] << 16;
    };
    uint32_t lval_page = 0;
    int longest = 0;
    for (uint32_t p = 3; p < original.size() / kPageSize; ++p) {
        int hops = 0;
        for (uint32_t q = p; is_lval(q) && hops < 50; q = next_of(q)) ++hops;
        if (hops > longest) longest = hops, lval_page = p;
    }
    ASSERT_GE(longest, 5);
    ASSERT_NE(lval_page, 0u);

    struct Case {
        const char* what;
        std::function<void(std::string*)> damage;
    } cases[] = {
        {"empty file", [](std::string* b) { b->clear(); }},
        {"cut inside page 0", [](std::string* b) { b->resize(1000); }},
        {"cut after page 0", [](std::string* b) { b->resize(kPageSize); }},
        {"cut after page 2", [](std::string* b) { b->resize(3 * kPageSize); }},
        {"cut before the user TDEF", [](std::string* b) { b->resize(PageAt(kTdef)); }},
        {"cut inside a page", [](std::string* b) { b->resize(b->size() - 100); }},
        {"cut before the last pages", [&](std::string* b) { b->resize(PageAt(data_page)); }},
        {"signature", [](std::string* b) { (*b)[5] = 'X'; }},
        {"page 0 type", [](std::string* b) { (*b)[0] = 1; }},
        {"version 2", [](std::string* b) { (*b)[kHeaderVersionOffset] = 2; }},
        {"database key", [](std::string* b) { (*b)[kHeaderDatabaseKeyOffset] ^= 0x5A; }},
        {"catalog TDEF type", [](std::string* b) { (*b)[PageAt(2)] = 7; }},
        {"catalog column count", [](std::string* b) { Put16At(b, PageAt(2) + 45, 0xFFFF); }},
        {"TDEF chain to itself", [](std::string* b) { Put32At(b, PageAt(kTdef) + 4, kTdef); }},
        {"TDEF chain past the end",
         [](std::string* b) { Put32At(b, PageAt(kTdef) + 4, 0xFFFFFF); }},
        {"TDEF index count", [](std::string* b) { Put32At(b, PageAt(kTdef) + 51, 0x7FFFFFFF); }},
        {"usage map pointer", [](std::string* b) { Put32At(b, PageAt(kTdef) + 55, 0xFFFFFF00); }},
        {"usage map type",
         [](std::string* b) {
             // the owned-pages map row: pointer at TDEF offset 55
             const uint8_t* t = reinterpret_cast<const uint8_t*>(b->data()) + PageAt(kTdef);
             const uint32_t ptr = t[55] | t[56] << 8 | t[57] << 16 | t[58] << 24;
             const uint8_t* pg = reinterpret_cast<const uint8_t*>(b->data()) + PageAt(ptr >> 8);
             const size_t slot = ptr & 0xFF;
             const uint16_t start = (pg[14 + 2 * slot] | pg[15 + 2 * slot] << 8) & 0x1FFF;
             (*b)[PageAt(ptr >> 8) + start] = 9;
         }},
        {"data page row count", [&](std::string* b) { Put16At(b, PageAt(data_page) + 12, 4000); }},
        {"data page slot offset", [&](std::string* b) { Put16At(b, PageAt(data_page) + 14, 5); }},
        {"row column count",
         [&](std::string* b) {
             const uint16_t start = static_cast<uint8_t>((*b)[PageAt(data_page) + 14]) |
                                    (static_cast<uint8_t>((*b)[PageAt(data_page) + 15]) & 0x1F)
                                        << 8;
             Put16At(b, PageAt(data_page) + start, 0xFFFF);
         }},
        {"row variable offsets",
         [&](std::string* b) {
             // the last bytes of slot 0's row hold the null mask, m and the offsets
             const size_t end = PageAt(data_page) + kPageSize;
             for (size_t i = end - 60; i < end - 12; ++i) (*b)[i] = static_cast<char>(0xFF);
         }},
        {"long value chain loops",
         [&](std::string* b) {
             // row 0 of the LVAL page points to itself
             const uint16_t start = (static_cast<uint8_t>((*b)[PageAt(lval_page) + 14]) |
                                     static_cast<uint8_t>((*b)[PageAt(lval_page) + 15]) << 8) &
                                    0x1FFF;
             Put32At(b, PageAt(lval_page) + start, lval_page << 8);
         }},
        {"LVAL page type", [&](std::string* b) { (*b)[PageAt(lval_page)] = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Status s = ReadDamagedCopy(original, c.damage);
        EXPECT_FALSE(s.ok()) << "read without error";
        EXPECT_NE(s.message().find("damaged.mdb"), std::string::npos) << s.ToString();
    }
}

// A page that the table's usage map lists but that is not one of the table's data pages means
// lost rows: the read fails and names that page, instead of returning the rows it still finds.
TEST(CorruptionTest, UsageMapListingAPageThatIsNotTheTablesIsDamage) {
    SKIP_WITHOUT_FIXTURES();
    const std::string name = "jet4-512rows-4-data-pages.mdb";
    const std::string original = testing::ReadFile(testing::FixtureDir() / name);
    ASSERT_TRUE(ReadEverything((testing::FixtureDir() / name).string()).ok());
    auto owner_of = [&](uint32_t p) {
        const uint8_t* pg = reinterpret_cast<const uint8_t*>(original.data()) + PageAt(p);
        return pg[0] == kPageData ? uint32_t(pg[4] | pg[5] << 8 | pg[6] << 16 | pg[7] << 24) : 0;
    };
    // The user table: the owner of page 18, one of its four data pages.
    const uint32_t tdef = owner_of(18);
    ASSERT_GT(tdef, 2u);
    uint32_t first_data = 0, catalog_data = 0;
    for (uint32_t p = 3; p < original.size() / kPageSize; ++p) {
        if (owner_of(p) == tdef && first_data == 0) first_data = p;
        if (owner_of(p) == 2 && catalog_data == 0) catalog_data = p;
    }
    ASSERT_NE(first_data, 0u);
    ASSERT_NE(catalog_data, 0u);

    struct Case {
        const char* what;
        std::function<void(std::string*)> damage;
        uint32_t named_page;
    } cases[] = {
        {"zeroed data page",
         [&](std::string* b) { std::fill_n(b->begin() + PageAt(18), kPageSize, '\0'); }, 18},
        {"changed page type", [&](std::string* b) { (*b)[PageAt(18)] = 0x04; }, 18},
        {"page of another table", [&](std::string* b) { Put32At(b, PageAt(18) + 4, 2); }, 18},
        {"swapped pages",
         [&](std::string* b) {
             std::swap_ranges(b->begin() + PageAt(first_data),
                              b->begin() + PageAt(first_data) + kPageSize,
                              b->begin() + PageAt(catalog_data));
         },
         catalog_data},  // the catalog is read first, and finds the user's page in its place
        {"usage map pointer to the catalog's map",
         [&](std::string* b) {
             for (int i = 0; i < 4; ++i) (*b)[PageAt(tdef) + 55 + i] = (*b)[PageAt(2) + 55 + i];
         },
         catalog_data},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Status s = ReadDamagedCopy(original, c.damage);
        EXPECT_TRUE(s.IsCorruption()) << s.ToString();
        EXPECT_NE(s.message().find("page " + std::to_string(c.named_page) + ":"),
                  std::string::npos)
            << s.ToString();
    }
}

// Random damage anywhere: the reader must end, with or without an error, and stay in bounds.
TEST(CorruptionTest, RandomlyFlippedBytesNeverCrash) {
    SKIP_WITHOUT_FIXTURES();
    const auto dir = testing::ScratchDir();
    std::mt19937 rng(20240601);
    for (const char* name : {"jet4-memo-inline-single-chain.mdb", "jet4-overflow-moved-rows.mdb",
                             "jet4-numeric-type1-usage-map.mdb"}) {
        const std::string original = testing::ReadFile(testing::FixtureDir() / name);
        for (int round = 0; round < 60; ++round) {
            std::string bytes = original;
            // Concentrate on the structural pages, where damage matters most.
            const size_t span =
                round % 2 ? bytes.size() : std::min<size_t>(bytes.size(), 24 * kPageSize);
            for (int k = 0; k < 20; ++k) bytes[rng() % span] = static_cast<char>(rng());
            const auto path = dir / "fuzzed.mdb";
            testing::WriteFile(path, bytes);
            (void)ReadEverything(path.string());
        }
    }
}

TEST(CorruptionTest, MissingAndForeignFiles) {
    const auto dir = testing::ScratchDir();
    std::unique_ptr<Database> db;
    Status s = Database::Open((dir / "absent.wrd").string(), Database::Mode::kReadOnly, &db);
    EXPECT_TRUE(s.IsNotFound()) << s.ToString();
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.wrd"));

    // Not files at all: a one-line error at once, neither a hang (a pipe) nor an endless read.
    std::filesystem::create_directory(dir / "folder.wrd");
    ASSERT_EQ(::mkfifo((dir / "pipe.wrd").c_str(), 0644), 0);
    for (const std::string& odd :
         {(dir / "folder.wrd").string(), (dir / "pipe.wrd").string(), std::string("/dev/zero")}) {
        for (const auto mode : {Database::Mode::kReadOnly, Database::Mode::kReadWrite}) {
            s = Database::Open(odd, mode, &db);
            EXPECT_TRUE(s.IsInvalidArgument()) << s.ToString();
            EXPECT_NE(s.message().find(odd + ": is a"), std::string::npos) << s.ToString();
        }
    }

    const auto text = dir / "words.txt";
    testing::WriteFile(text, std::string(9000, 'a'));
    s = Database::Open(text.string(), Database::Mode::kReadOnly, &db);
    EXPECT_TRUE(s.IsCorruption()) << s.ToString();
    EXPECT_NE(s.message().find("not a Jet database"), std::string::npos);
}

}  // namespace
}  // namespace lintora::jet

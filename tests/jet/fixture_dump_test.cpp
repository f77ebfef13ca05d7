// Every Jet 4 fixture read by this engine and printed as CSV equals the dump mdb-export made.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "jet/read/csv_export.h"
#include "jet/database.h"
#include "jet_test_util.h"

namespace lintora::jet {
namespace {

using testing::FixtureDir;
using testing::ReadFile;

// Splits the text at newlines and sorts the pieces, so two dumps compare equal when they hold the
// same lines in any order; duplicate lines are kept, so how often each line appears still has to
// match.
std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Walks the fixture directory and, for every Jet 4 CSV dump, opens the matching database
// read-only, writes that table with WriteTableCsv and compares the result with the stored dump.
TEST(FixtureDumpTest, EveryTableDumpsAsItsExpectedCsv) {
    SKIP_WITHOUT_FIXTURES();
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FixtureDir())) {
        const std::string file = entry.path().filename().string();
        // Only files named jet4-*.csv are dumps to check; the databases themselves and any other
        // fixtures are skipped.
        if (!file.starts_with("jet4-") || entry.path().extension() != ".csv") continue;
        // NAME.TABLE.csv
        const std::string stem = entry.path().stem().string();
        // Only the first dot splits the stem: "jet4-chinese-users-5col.Users" gives the database
        // "jet4-chinese-users-5col.mdb" and the table "Users".
        const std::string mdb = stem.substr(0, stem.find('.')) + ".mdb";
        const std::string table_name = stem.substr(stem.find('.') + 1);
        // Every failure below then names the CSV file being checked.
        SCOPED_TRACE(file);

        std::unique_ptr<Database> db;
        ASSERT_TRUE(
            Database::Open((FixtureDir() / mdb).string(), Database::Mode::kReadOnly, &db).ok());
        std::unique_ptr<Table> table;
        ASSERT_TRUE(db->OpenTable(table_name, &table).ok());
        std::ostringstream out;
        Status s = WriteTableCsv(*table, out);
        ASSERT_TRUE(s.ok()) << s.ToString();
        const std::string expected = ReadFile(entry.path());
        // This fixture is the only one compared without regard to line order.
        if (mdb == "jet4-overflow-moved-rows.mdb") {
            // Moved rows are listed at their home slot here, at their new place by mdb-export.
            EXPECT_EQ(SortedLines(out.str()), SortedLines(expected));
        } else {
            EXPECT_EQ(out.str(), expected);
        }
        ++compared;
    }
    // A fixed count keeps the test from passing when fixtures are missing or the name filter
    // matches nothing, since an empty loop would compare nothing.
    EXPECT_EQ(compared, 13);
}

// ListTables must return exactly the user tables in this order, and a database without user tables
// gives an empty list. OpenTable must then match a name in any case and report the stored
// spelling.
TEST(FixtureDumpTest, ListsUserTablesAndFindsThemWithoutRegardToCase) {
    SKIP_WITHOUT_FIXTURES();
    struct Case {
        const char* file;
        std::vector<std::string> tables;
    } cases[] = {
        {"jet4-chinese-users-5col.mdb", {"Users"}},
        {"jet4-empty-adox.mdb", {}},
        {"jet4-many-deleted-rows.mdb",
         {"TableIgnoreNulls1", "TableIgnoreNulls1_temp", "TableIgnoreNulls2",
          "TableIgnoreNulls2_temp", "TableUnique1_temp", "TableUnique2_temp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<Database> db;
        ASSERT_TRUE(
            Database::Open((FixtureDir() / c.file).string(), Database::Mode::kReadOnly, &db).ok());
        std::vector<std::string> names;
        ASSERT_TRUE(db->ListTables(&names).ok());
        EXPECT_EQ(names, c.tables);
    }
    std::unique_ptr<Database> db;
    ASSERT_TRUE(Database::Open((FixtureDir() / "jet4-chinese-users-5col.mdb").string(),
                               Database::Mode::kReadOnly, &db)
                    .ok());
    std::unique_ptr<Table> table;
    ASSERT_TRUE(db->OpenTable("uSERS", &table).ok());
    EXPECT_EQ(table->name(), "Users");
    // Column lookup ignores case as well: "usersex" resolves to index 2.
    EXPECT_EQ(table->FindColumn("usersex"), 2);
    EXPECT_EQ(table->stored_row_count(), 3u);
    // An unknown table is NotFound, and the message names what was asked for.
    Status missing = db->OpenTable("Nope", &table);
    EXPECT_TRUE(missing.IsNotFound());
    EXPECT_NE(missing.message().find("Nope"), std::string::npos);
}

// Reads the third row in scan order and checks each column's typed accessor. It then checks that a
// row key survives Pack and Unpack and that keys outside this table are refused.
TEST(FixtureDumpTest, TypedValuesAndRowKeys) {
    SKIP_WITHOUT_FIXTURES();
    std::unique_ptr<Database> db;
    ASSERT_TRUE(Database::Open((FixtureDir() / "jet4-chinese-users-5col.mdb").string(),
                               Database::Mode::kReadOnly, &db)
                    .ok());
    std::unique_ptr<Table> table;
    ASSERT_TRUE(db->OpenTable("Users", &table).ok());
    std::vector<Row> rows;
    ASSERT_TRUE(table->ReadAll(&rows).ok());
    ASSERT_EQ(rows.size(), 3u);
    const Row& zhang = rows[2];
    EXPECT_EQ(zhang.values[0].as_int(), 3);
    EXPECT_EQ(zhang.values[1].text(), "张三");
    EXPECT_EQ(zhang.values[2].text(), "男");
    EXPECT_EQ(zhang.values[3].ToText(), "1986-12-18 00:00:00");
    EXPECT_TRUE(zhang.values[4].as_bool());

    Row again;
    // The packed form of the key must unpack to a key that ReadRow still accepts.
    ASSERT_TRUE(table->ReadRow(RowId::Unpack(zhang.id.Pack()), &again).ok());
    EXPECT_EQ(again.values[1].text(), "张三");
    // Slot 200 on the row's own page must be refused.
    EXPECT_FALSE(table->ReadRow(RowId{zhang.id.page, 200}, &again).ok());
    EXPECT_FALSE(table->ReadRow(RowId{2, 0}, &again).ok());  // a catalog row, not this table's
}

// After ReadAll, the count must equal stored_row_count, so a moved row is not listed both at its
// home slot and at its new place. Reading each row again by its key must then give the same
// values.
TEST(FixtureDumpTest, MovedRowsKeepTheirHomeSlotAsKey) {
    SKIP_WITHOUT_FIXTURES();
    std::unique_ptr<Database> db;
    ASSERT_TRUE(Database::Open((FixtureDir() / "jet4-overflow-moved-rows.mdb").string(),
                               Database::Mode::kReadOnly, &db)
                    .ok());
    std::unique_ptr<Table> table;
    ASSERT_TRUE(db->OpenTable("Table1", &table).ok());
    std::vector<Row> rows;
    ASSERT_TRUE(table->ReadAll(&rows).ok());
    EXPECT_EQ(rows.size(), table->stored_row_count());
    for (const Row& row : rows) {
        Row again;
        ASSERT_TRUE(table->ReadRow(row.id, &again).ok());
        for (size_t i = 0; i < row.values.size(); ++i) {
            EXPECT_EQ(again.values[i].ToText(), row.values[i].ToText());
        }
    }
}

// Each Jet 3 file must fail with NotSupported and a message naming both the file and "Jet 3", and
// the output pointer must stay null.
TEST(FixtureDumpTest, RejectsJet3WithAClearMessage) {
    SKIP_WITHOUT_FIXTURES();
    for (const char* file : {"jet3-basic-a97.mdb", "jet3-gbk-chinese-a97.mdb"}) {
        std::unique_ptr<Database> db;
        Status s = Database::Open((FixtureDir() / file).string(), Database::Mode::kReadOnly, &db);
        EXPECT_TRUE(s.IsNotSupported()) << s.ToString();
        EXPECT_NE(s.message().find(file), std::string::npos);
        EXPECT_NE(s.message().find("Jet 3"), std::string::npos);
        EXPECT_EQ(db, nullptr);
    }
}

// Writes a copy with byte 1 cleared and a .wrd name. It must open and dump exactly like the
// original, so neither that byte nor the extension affects reading.
TEST(FixtureDumpTest, IgnoresTheByteAtOffsetOne) {
    SKIP_WITHOUT_FIXTURES();
    std::string bytes = ReadFile(FixtureDir() / "jet4-chinese-users-5col.mdb");
    bytes[1] = 0;
    // ScratchDir empties the test's directory first, so the copy never meets an earlier run's
    // file.
    const auto path = testing::ScratchDir() / "marker0.wrd";
    testing::WriteFile(path, bytes);
    std::unique_ptr<Database> db;
    ASSERT_TRUE(Database::Open(path.string(), Database::Mode::kReadOnly, &db).ok());
    std::unique_ptr<Table> table;
    ASSERT_TRUE(db->OpenTable("Users", &table).ok());
    std::ostringstream out;
    ASSERT_TRUE(WriteTableCsv(*table, out).ok());
    EXPECT_EQ(out.str(), ReadFile(FixtureDir() / "jet4-chinese-users-5col.Users.csv"));
}

}  // namespace
}  // namespace lintora::jet

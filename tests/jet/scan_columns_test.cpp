// Scanning a chosen set of columns: the listed ones decode as in a full scan, the rest are NULL.

#include <gtest/gtest.h>

#include "jet/database.h"
#include "jet_test_util.h"
#include "jet/create/jet_writer.h"

namespace lintora::jet {
namespace {

// Builds a two-row table, one with a 3000-character memo. Scanning only column 1 must visit the
// rows in ReadAll's order with the same keys and the same Word text, while Id and Note come back
// NULL.
TEST(ScanColumnsTest, OnlyTheListedColumnsAreDecoded) {
    const auto path = testing::ScratchDir() / "t.mdb";
    const TableSchema schema{"T",
                             {{"Id", ColumnKind::kLong},
                              {"Word", ColumnKind::kText, 20},
                              {"Note", ColumnKind::kMemo}}};
    ASSERT_TRUE(CreateDatabaseFile(path.string(), schema,
                                   {{1, "apple", std::string(3000, 'x')}, {2, "bag", "b"}})
                    .ok());
    std::unique_ptr<Database> db;
    ASSERT_TRUE(Database::Open(path.string(), Database::Mode::kReadOnly, &db).ok());
    std::unique_ptr<Table> table;
    // The table was created as "T"; opening it as "t" relies on lookup that ignores case.
    ASSERT_TRUE(db->OpenTable("t", &table).ok());

    std::vector<Row> full;
    ASSERT_TRUE(table->ReadAll(&full).ok());
    size_t n = 0;
    ASSERT_TRUE(table
                    ->Scan({1},
                           [&](const Row& row) {
                               EXPECT_EQ(row.id, full[n].id);
                               EXPECT_TRUE(row.values[0].is_null());
                               EXPECT_EQ(row.values[1].text(), full[n].values[1].text());
                               EXPECT_TRUE(row.values[2].is_null());
                               ++n;
                               return Status::Ok();
                           })
                    .ok());
    EXPECT_EQ(n, 2u);
    // Index 3 is past the table's three columns, and -1 is negative; both must make Scan fail.
    EXPECT_FALSE(table->Scan({3}, [](const Row&) { return Status::Ok(); }).ok());
    EXPECT_FALSE(table->Scan({-1}, [](const Row&) { return Status::Ok(); }).ok());
}

}  // namespace
}  // namespace lintora::jet

// In-place Text updates: what changes on disk, what other readers see, and what is refused.

#include <gtest/gtest.h>

#include <algorithm>

#include "jet/database.h"
#include "jet/format/jet_format.h"
#include "jet/create/jet_writer.h"
#include "jet_test_util.h"

namespace lintora::jet {
namespace {

using testing::CopyFixture;
using testing::DifferingBytes;
using testing::ReadFile;

// The database, the table opened from it and the rows read at open, so later reads can be compared
// with the starting state.
struct Opened {
    std::unique_ptr<Database> db;
    std::unique_ptr<Table> table;
    std::vector<Row> rows;
};

// Each failure is reported and stops the later steps. The caller then gets empty or null members,
// which its following assertions catch.
Opened OpenForUpdate(const std::string& path, const std::string& table) {
    Opened o;
    Status s = Database::Open(path, Database::Mode::kReadWrite, &o.db);
    EXPECT_TRUE(s.ok()) << s.ToString();
    if (!s.ok()) return o;
    s = o.db->OpenTable(table, &o.table);
    EXPECT_TRUE(s.ok()) << s.ToString();
    if (s.ok()) s = o.table->ReadAll(&o.rows);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return o;
}

// Reads one row by key and returns the named column as text. If the read fails it returns
// "<error>", so the comparison fails visibly instead of indexing into an empty row.
std::string CellOf(const Table& table, RowId id, const std::string& column) {
    Row row;
    Status s = table.ReadRow(id, &row);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return s.ok() ? row.values[table.FindColumn(column)].ToText() : "<error>";
}

// The slot words' flag bits of one page, to show that an update keeps every other row's state.
std::vector<uint16_t> SlotFlags(const std::string& bytes, uint32_t page) {
    // Pages are kPageSize bytes, so page N starts at byte N * kPageSize.
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + size_t{page} * kPageSize;
    std::vector<uint16_t> flags;
    // The slot count is a little-endian 16-bit value at page offset 12, and slot words follow from
    // offset 14, two bytes each: slot 3 lies at 20–21. The mask keeps only the top two bits.
    for (int i = 0; i < (p[12] | (p[13] << 8)); ++i) {
        flags.push_back((p[14 + 2 * i] | (p[15 + 2 * i] << 8)) & 0xC000);
    }
    return flags;
}

// Flipping a one-character plain value must change at most one byte per call and leave the cell
// readable with the new value.
TEST(UpdateTest, SameLengthFlipChangesOnlyTheValueBytes) {
    SKIP_WITHOUT_FIXTURES();
    const std::string path = CopyFixture("jet4-deleted-row.mdb");
    Opened o = OpenForUpdate(path, "Table");
    ASSERT_EQ(o.rows.size(), 2u);
    const RowId id = o.rows[0].id;  // a="z": stored plain, 7A 00

    const std::string before = ReadFile(path);
    for (const char* flag : {"1", "0", "1"}) {
        const std::string prior = ReadFile(path);
        Status s = o.table->UpdateText(id, "a", flag);
        ASSERT_TRUE(s.ok()) << s.ToString();
        const std::string after = ReadFile(path);
        const auto diff = DifferingBytes(prior, after);
        ASSERT_LE(diff.size(), 1u) << "flip to " << flag;
        EXPECT_EQ(CellOf(*o.table, id, "a"), flag);
    }
    // The final "1" differs from the starting "z" in one stored byte only.
    EXPECT_EQ(DifferingBytes(before, ReadFile(path)).size(), 1u);

    if (testing::HaveMdbExport()) {
        EXPECT_EQ(testing::MdbExport(path, "Table"), "a,b\n\"1\",\"y\"\n\"v\",\"u\"\n");
    }
}

// Page 17 has no room to grow, so "abc" → "xyz" must be patched in place: the prefix stays and
// only the three character bytes change.
TEST(UpdateTest, CompressedValueIsPatchedInItsOwnForm) {
    SKIP_WITHOUT_FIXTURES();
    // Page 17 of this file is full (5 bytes free); "abc" is stored compressed (FF FE 61 62 63).
    const std::string path = CopyFixture("jet4-512rows-4-data-pages.mdb");
    Opened o = OpenForUpdate(path, "Table1");
    auto it =
        std::find_if(o.rows.begin(), o.rows.end(), [](const Row& r) { return r.id.page == 17; });
    ASSERT_NE(it, o.rows.end());
    const RowId id = it->id;
    ASSERT_EQ(it->values[1].text(), "abc");

    const std::string before = ReadFile(path);
    ASSERT_TRUE(o.table->UpdateText(id, "RS_AGENTE", "xyz").ok());
    EXPECT_EQ(DifferingBytes(before, ReadFile(path)).size(), 3u);
    EXPECT_EQ(CellOf(*o.table, id, "RS_AGENTE"), "xyz");
}

// The longer value cannot fit on page 18. The row moves, but its key keeps working, and the home
// slot's flags change while the other slots keep theirs.
TEST(UpdateTest, GrowingOnAFullPageMovesTheRowAndKeepsItsId) {
    SKIP_WITHOUT_FIXTURES();
    const std::string path = CopyFixture("jet4-512rows-4-data-pages.mdb");
    Opened o = OpenForUpdate(path, "Table1");
    auto it =
        std::find_if(o.rows.begin(), o.rows.end(), [](const Row& r) { return r.id.page == 18; });
    ASSERT_NE(it, o.rows.end());
    const std::string before = ReadFile(path);
    const std::string before_dump =
        testing::HaveMdbExport() ? testing::MdbExport(path, "Table1") : "";

    const std::string longer = "a value much longer than before";
    Status s = o.table->UpdateText(it->id, "DC_AGENTE", longer);
    ASSERT_TRUE(s.ok()) << s.ToString();
    EXPECT_EQ(CellOf(*o.table, it->id, "DC_AGENTE"), longer);
    // The home slot now points elsewhere; the other rows of its page keep their flags.
    const std::string after = ReadFile(path);
    auto flags = SlotFlags(before, 18);
    // Only the moved row's slot should now carry 0x4000 in its top bits.
    flags[it->id.slot] = 0x4000;
    EXPECT_EQ(SlotFlags(after, 18), flags);

    Opened reopened = OpenForUpdate(path, "Table1");
    ASSERT_EQ(reopened.rows.size(), o.rows.size());
    for (size_t i = 0; i < o.rows.size(); ++i) {
        // After reopening, the keys come in the same order; only the moved row's value differs.
        EXPECT_EQ(reopened.rows[i].id, o.rows[i].id);
        if (o.rows[i].id == it->id) {
            EXPECT_EQ(reopened.rows[i].values[2].text(), longer);
        } else {
            EXPECT_EQ(reopened.rows[i].values[2].ToText(), o.rows[i].values[2].ToText());
        }
    }
    if (testing::HaveMdbExport()) {
        // The same rows, the moved one now in its new place and with its new value.
        const std::string dump = testing::MdbExport(path, "Table1");
        // The line count must be unchanged, so mdb-export lists the moved row once and not also at
        // its home slot.
        EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'),
                  std::count(before_dump.begin(), before_dump.end(), '\n'));
        EXPECT_NE(dump.find(longer), std::string::npos);
    }
}

// Shrinking and growing values that still fit must rewrite bytes only inside that page. Every
// slot's flags must stay unchanged, including the deleted one.
TEST(UpdateTest, ChangingLengthRebuildsTheRowInsideItsPage) {
    SKIP_WITHOUT_FIXTURES();
    // The page holds a deleted row (flags 0xC000, no bytes) between the two live ones.
    const std::string path = CopyFixture("jet4-deleted-row.mdb");
    Opened o = OpenForUpdate(path, "Table");
    const RowId first = o.rows[0].id, second = o.rows[1].id;
    ASSERT_EQ(first.page, second.page);
    const std::string original = ReadFile(path);
    const auto flags = SlotFlags(original, first.page);

    struct Step {
        RowId id;
        const char* column;
        const char* value;
        const char* expected_dump;
    } steps[] = {
        {first, "a", "", "a,b\n,\"y\"\n\"v\",\"u\"\n"},  // shrink to empty
        {first, "a", "a longer value", "a,b\n\"a longer value\",\"y\"\n\"v\",\"u\"\n"},
        {second, "b", "新词 new", "a,b\n\"a longer value\",\"y\"\n\"v\",\"新词 new\"\n"},
        {first, "b", "", "a,b\n\"a longer value\",\n\"v\",\"新词 new\"\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        Status s = o.table->UpdateText(step.id, step.column, step.value);
        ASSERT_TRUE(s.ok()) << s.ToString();
        EXPECT_EQ(CellOf(*o.table, step.id, step.column), step.value);
        const std::string now = ReadFile(path);
        // Compared with the original file, not the previous step, so no step may ever have touched
        // another page.
        for (size_t pos : DifferingBytes(original, now)) {
            EXPECT_EQ(pos / kPageSize, first.page) << "byte " << pos << " outside the row's page";
        }
        EXPECT_EQ(SlotFlags(now, first.page), flags);
        if (testing::HaveMdbExport()) {
            EXPECT_EQ(testing::MdbExport(path, "Table"), step.expected_dump);
        }
    }

    // A fresh open sees the same, and so does a second Table object of the first database.
    std::unique_ptr<Table> other;
    // A second Table from the same database, opened by a lowercase name, must see the updates too.
    ASSERT_TRUE(o.db->OpenTable("table", &other).ok());
    EXPECT_EQ(CellOf(*other, second, "b"), "新词 new");
    Opened reopened = OpenForUpdate(path, "Table");
    ASSERT_EQ(reopened.rows.size(), 2u);
    EXPECT_EQ(reopened.rows[0].values[0].text(), "a longer value");
}

// Each refused case must give its code and a message containing the listed words. An unknown slot
// must fail, and the file must stay byte-identical throughout. A read-only database refuses any
// update.
TEST(UpdateTest, RefusesWhatItMustNotChange) {
    SKIP_WITHOUT_FIXTURES();
    const std::string path = CopyFixture("jet4-512rows-4-data-pages.mdb");
    Opened o = OpenForUpdate(path, "Table1");
    const RowId id = o.rows.front().id;
    const std::string before = ReadFile(path);

    struct Case {
        const char* column;
        std::string value;
        Status::Code code;
        const char* words;
    } cases[] = {
        {"CD_AGENTE", "5", Status::Code::kNotSupported, "only Text"},
        {"NoSuchColumn", "x", Status::Code::kInvalidArgument, "no column"},
        {"RS_AGENTE", std::string(56, 'x'), Status::Code::kInvalidArgument, "holds 55"},
        {"RS_AGENTE", "\xff\xfe", Status::Code::kInvalidArgument, "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        Status s = o.table->UpdateText(id, c.column, c.value);
        EXPECT_EQ(s.code(), c.code) << s.ToString();
        EXPECT_NE(s.message().find(c.words), std::string::npos) << s.message();
    }
    // Slot 250 on a page of this table must be refused.
    EXPECT_FALSE(o.table->UpdateText(RowId{id.page, 250}, "RS_AGENTE", "x").ok());
    EXPECT_EQ(ReadFile(path), before);

    std::unique_ptr<Database> ro;
    ASSERT_TRUE(Database::Open(path, Database::Mode::kReadOnly, &ro).ok());
    std::unique_ptr<Table> table;
    ASSERT_TRUE(ro->OpenTable("Table1", &table).ok());
    // In read-only mode the update is refused as an invalid argument.
    EXPECT_TRUE(table->UpdateText(id, "RS_AGENTE", "abc").IsInvalidArgument());
}

// Every indexed Text column of every non-empty table must refuse an update with a message about
// the index. Empty tables are skipped because they have no row key to target.
TEST(UpdateTest, RefusesAnIndexedTextColumn) {
    SKIP_WITHOUT_FIXTURES();
    const std::string path = CopyFixture("jet4-many-deleted-rows.mdb");
    std::unique_ptr<Database> db;
    ASSERT_TRUE(Database::Open(path, Database::Mode::kReadWrite, &db).ok());
    std::vector<std::string> names;
    ASSERT_TRUE(db->ListTables(&names).ok());
    const std::string before = ReadFile(path);
    int refused = 0;
    for (const auto& name : names) {
        std::unique_ptr<Table> table;
        ASSERT_TRUE(db->OpenTable(name, &table).ok());
        std::vector<Row> rows;
        ASSERT_TRUE(table->ReadAll(&rows).ok());
        if (rows.empty()) continue;
        for (size_t i = 0; i < table->columns().size(); ++i) {
            const Column& c = table->columns()[i];
            if (c.type != kTypeText || !c.indexed) continue;
            // This call passes the column by index rather than by name.
            Status s = table->UpdateText(rows[0].id, static_cast<int>(i), "1");
            EXPECT_TRUE(s.IsNotSupported()) << s.ToString();
            EXPECT_NE(s.message().find("index"), std::string::npos);
            ++refused;
        }
    }
    // Guards against a fixture without any indexed Text column, where the loop would check
    // nothing.
    EXPECT_GT(refused, 0);
    EXPECT_EQ(ReadFile(path), before);
}

// Creates a 300-word bank whose flag column holds NULL for serial 2 and otherwise "1" when i % 3
// == 0, else "0": serial 3 gets "1", serial 4 gets "0".
TEST(UpdateTest, FlagFlipsOnACreatedBankTouchOnlyThatValue) {
    const std::string path = (testing::ScratchDir() / "created.wrd").string();
    std::vector<WriterRow> words;
    for (int32_t i = 1; i <= 300; ++i) {
        words.push_back({i, "word" + std::to_string(i), "释义" + std::to_string(i),
                         i == 2 ? WriterValue() : WriterValue(std::string(i % 3 ? "0" : "1"))});
    }
    ASSERT_TRUE(CreateDatabaseFile(path,
                                   {"devavozuz",
                                    {{"序号", ColumnKind::kLong},
                                     {"单词", ColumnKind::kText, 50},
                                     {"释义", ColumnKind::kMemo},
                                     {"过滤", ColumnKind::kText, 1}}},
                                   words)
                    .ok());
    Opened o = OpenForUpdate(path, "devavozuz");
    ASSERT_EQ(o.rows.size(), 300u);

    // "0" <-> "1" on a row in the middle of the table: one byte each time.
    const RowId id = o.rows[150].id;
    for (const char* flag : {"1", "0", "1"}) {
        const std::string prior = ReadFile(path);
        ASSERT_TRUE(o.table->UpdateText(id, "过滤", flag).ok());
        EXPECT_EQ(DifferingBytes(prior, ReadFile(path)).size(), 1u) << flag;
        EXPECT_EQ(CellOf(*o.table, id, "过滤"), flag);
    }

    // A NULL flag grows inside its page.
    const std::string prior = ReadFile(path);
    // Serial 2, the one created with a NULL flag.
    const RowId null_row = o.rows[1].id;
    ASSERT_TRUE(o.rows[1].values[3].is_null());
    Status s = o.table->UpdateText(null_row, "过滤", "1");
    ASSERT_TRUE(s.ok()) << s.ToString();
    // Growing from NULL must still change bytes only inside that row's page.
    for (size_t pos : DifferingBytes(prior, ReadFile(path)))
        EXPECT_EQ(pos / kPageSize, null_row.page);

    if (testing::HaveMdbExport()) {
        const std::string dump = testing::MdbExport(path, "devavozuz");
        EXPECT_NE(dump.find("\n2,\"word2\",\"释义2\",\"1\"\n"), std::string::npos);
        EXPECT_NE(dump.find("\n151,\"word151\",\"释义151\",\"1\"\n"), std::string::npos);
        // Serial 300 was "1" from creation (300 % 3 = 0) and was never updated, so the other rows
        // stay as created.
        EXPECT_NE(dump.find("\n300,\"word300\",\"释义300\",\"1\"\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace lintora::jet

/*
 * Tests the word query text builders and parser, and WordSet, a cursor over the rows of a word
 * table that such a query selects. Each WordSet test opens against a new in-memory table from
 * SampleTable, so writes in one test never reach another. The flag test shares one table between
 * two sets to show that writes persist. The cases check which serials a query selects and in what
 * order, that a failed Open leaves the set closed, where the cursor stops, and that flag writes
 * reach the table.
 */
#include "wordbank/word_set.h"

#include <gtest/gtest.h>

#include "wordbank/word_bank_file.h"
#include "wordbank/word_query.h"

namespace lintora::wordbank {
namespace {

// Serials with a gap (4 missing) and out of stored order, two marked new.
std::shared_ptr<MemoryWordTable> SampleTable() {
    // Storage order is 3, 1, 2, 5, 6, so the sorted serials expected below come from the query's
    // ordering, not from where rows are stored.
    return std::make_shared<MemoryWordTable>(std::vector<Word>{
        {3, "cat", "k\xC3\xA6t", "n. 猫", "1"},
        {1, "apple", "", "n. 苹果", "0"},
        {2, "bag", "", "n. 包", "1 "},  // not exactly "1"
        {5, "egg", "", "n. 蛋", "1"},
        {6, "fish", "", "", "0"},
    });
}

// Reads rows by index through WordAt rather than by cursor moves; a failed read fails the test but
// does not stop the loop.
std::vector<int32_t> Serials(const WordSet& set) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < set.RecordCount(); ++i) {
        Word w;
        EXPECT_TRUE(set.WordAt(i, &w).ok());
        out.push_back(w.serial);
    }
    return out;
}

// Strings are compared byte for byte, so the double space before [过滤] and the trailing semicolon
// of the connection string are part of the expected format.
TEST(WordQueryTest, QueryTextsAreExact) {
    EXPECT_EQ(WholeBankQuery(), "select * from devavozuz order by [序号]");
    EXPECT_EQ(RangeQuery(1, 20), "select * from devavozuz where [序号] between 1 and 20 order by [序号]");
    EXPECT_EQ(NewWordRangeQuery(5, 5),
              "select * from devavozuz where [序号] between 5 and 5 and  [过滤] = '1' order by [序号]");
    EXPECT_EQ(ConnectionString("/p/word/a/b.wrd"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/p/word/a/b.wrd;");
    // A path holding a space and a semicolon must round-trip, and a connection string with no Data
    // Source part yields an empty path.
    EXPECT_EQ(BankPathFromConnection(ConnectionString("/p/word/a b/c;d.wrd")), "/p/word/a b/c;d.wrd");
    EXPECT_EQ(BankPathFromConnection("Provider=x;"), "");
}

TEST(WordQueryTest, AnythingButTheStoreShapesIsAnError) {
    // Each rejected text breaks an accepted shape in one way: column list, missing or wrong order
    // column, missing or non-numeric bound, unquoted or unterminated flag, a trailing statement,
    // or a bound too large to parse.
    const char* bad[] = {
        "",
        "select word from devavozuz order by [序号]",
        "select * from devavozuz",
        "select * from devavozuz order by [单词]",
        "select * from devavozuz where [序号] between 1 order by [序号]",
        "select * from devavozuz where [序号] between a and 3 order by [序号]",
        "select * from devavozuz where [序号] between 1 and 3 and [过滤] = 1 order by [序号]",
        "select * from devavozuz where [序号] between 1 and 3 and [过滤] = '1 order by [序号]",
        "select * from devavozuz order by [序号]; drop table devavozuz",
        "select * from devavozuz where [序号] between 1 and 99999999999999999999 order by [序号]",
    };
    for (const char* text : bad) {
        WordQuery q;
        EXPECT_FALSE(ParseWordQuery(text, &q).ok()) << text;
    }
    WordQuery q;
    // Keywords match regardless of case and extra spaces, the table name keeps its case, bounds
    // may be negative, and a doubled quote inside the flag reads as one quote.
    ASSERT_TRUE(ParseWordQuery("SELECT  *  FROM Devavozuz WHERE [序号] BETWEEN -2 AND 7 "
                               "AND [过滤] = 'it''s' ORDER BY [序号]", &q).ok());
    EXPECT_EQ(q.table, "Devavozuz");
    EXPECT_EQ(q.range->start, -2);
    EXPECT_EQ(q.range->end, 7);
    EXPECT_EQ(q.flag, "it's");
}

// Ranges are inclusive and select by serial value, not position: RangeQuery(1, 10) yields five
// rows because serial 4 is absent, and a reversed range such as 6 to 5 yields none.
TEST(WordSetTest, QueriesSelectAndOrderBySerial) {
    struct Case {
        std::string query;
        std::vector<int32_t> serials;
    } cases[] = {
        {WholeBankQuery(), {1, 2, 3, 5, 6}},
        {RangeQuery(2, 5), {2, 3, 5}},
        {RangeQuery(1, 10), {1, 2, 3, 5, 6}},  // serial gap: fewer than 10 words
        {RangeQuery(4, 4), {}},                // empty range
        {RangeQuery(5, 5), {5}},
        {RangeQuery(6, 5), {}},
        {NewWordRangeQuery(1, 6), {3, 5}},     // "1 " is not "1"
        {NewWordRangeQuery(6, 6), {}},
        {"select * from WEXLOHOME order by [序号]", {1, 2, 3, 5, 6}},  // legacy table name
    };
    for (const auto& c : cases) {
        WordSet set;
        ASSERT_TRUE(set.Open(c.query, SampleTable()).ok()) << c.query;
        EXPECT_EQ(Serials(set), c.serials) << c.query;
        EXPECT_EQ(set.RecordCount(), static_cast<int32_t>(c.serials.size()));
    }
}

TEST(WordSetTest, FailedOpenLeavesTheSetClosed) {
    WordSet set;
    ASSERT_TRUE(set.Open(WholeBankQuery(), SampleTable()).ok());
    // The second Open fails on an unknown table and must discard the rows from the first, not keep
    // them.
    EXPECT_FALSE(set.Open("select * from other order by [序号]", SampleTable()).ok());
    EXPECT_FALSE(set.IsOpen());
    EXPECT_EQ(set.RecordCount(), 0);
    std::string value;
    EXPECT_FALSE(set.Field("单词", &value).ok());
    EXPECT_FALSE(set.MoveNext().ok());

    // A loader that returns NotFound for any path shows that opening by connection string goes
    // through the injected loader, and that its failure leaves the set closed.
    WordSet missing([](const std::string& path, std::unique_ptr<WordTable>*) {
        return Status::NotFound(path);
    });
    EXPECT_FALSE(missing.Open(WholeBankQuery(), ConnectionString("/nowhere.wrd")).ok());
    EXPECT_FALSE(missing.IsOpen());
}

// The cursor starts on the first row, Move is relative (2 from apple lands on cat), and field
// names are accepted with or without brackets.
TEST(WordSetTest, CursorMovesStopAtBofAndEof) {
    WordSet set;
    ASSERT_TRUE(set.Open(WholeBankQuery(), SampleTable()).ok());
    std::string word;
    ASSERT_TRUE(set.Field("单词", &word).ok());
    EXPECT_EQ(word, "apple");
    ASSERT_TRUE(set.Move(2).ok());
    ASSERT_TRUE(set.Field("[单词]", &word).ok());
    EXPECT_EQ(word, "cat");
    ASSERT_TRUE(set.MoveLast().ok());
    ASSERT_TRUE(set.Field("单词", &word).ok());
    EXPECT_EQ(word, "fish");
    // Stepping past the last row succeeds once and sets Eof, after which moves fail; a large
    // negative Move stops at Bof instead of failing, and MoveNext from there returns to the first
    // row.
    ASSERT_TRUE(set.MoveNext().ok());
    EXPECT_TRUE(set.Eof());
    EXPECT_FALSE(set.Field("单词", &word).ok());
    EXPECT_FALSE(set.MoveNext().ok());
    ASSERT_TRUE(set.Move(-100).ok());
    EXPECT_TRUE(set.Bof());
    EXPECT_FALSE(set.MovePrevious().ok());
    ASSERT_TRUE(set.MoveNext().ok());
    ASSERT_TRUE(set.Field("单词", &word).ok());
    EXPECT_EQ(word, "apple");
    EXPECT_FALSE(set.Field("nosuch", &word).ok());
}

TEST(WordSetTest, FlagWritesAreStoredAtOnceAndReadBack) {
    auto table = SampleTable();
    WordSet set;
    ASSERT_TRUE(set.Open(NewWordRangeQuery(1, 6), table).ok());
    ASSERT_EQ(set.RecordCount(), 2);
    ASSERT_TRUE(set.SetNewWordFlag("0").ok());  // cat, without moving on
    // Cat is stored at index 0, so this checks that the write reached the table right away.
    EXPECT_EQ(table->words()[0].flag, "0");
    std::string flag;
    ASSERT_TRUE(set.Field("过滤", &flag).ok());  // keyset: the row stays, its value is current
    EXPECT_EQ(flag, "0");
    EXPECT_EQ(set.RecordCount(), 2);
    WordSet again;
    // A fresh set runs the filter again, so cat no longer qualifies and only egg, serial 5,
    // remains.
    ASSERT_TRUE(again.Open(NewWordRangeQuery(1, 6), table).ok());
    EXPECT_EQ(Serials(again), std::vector<int32_t>{5});
}

}  // namespace
}  // namespace lintora::wordbank

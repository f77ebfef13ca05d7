// Files made by the writer, read back by independent tools (mdbtools) and by this engine's
// own reader, value for value.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "jet/database.h"
#include "jet/format/jet_format.h"
#include "jet/create/jet_writer.h"
#include "jet_test_util.h"

namespace lintora::jet {
namespace {

using testing::HaveMdbExport;
using testing::MdbExport;
using testing::ScratchDir;

std::string RunTool(const std::string& command) {
    std::string out;
    if (FILE* p = popen(("LC_ALL=C.UTF-8 " + command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

TableSchema WordBankSchema() {
    return {"devavozuz",
            {{"序号", ColumnKind::kLong},
             {"单词", ColumnKind::kText, 255},
             {"音标", ColumnKind::kText, 255},
             {"释义", ColumnKind::kMemo},
             {"过滤", ColumnKind::kText, 255}}};
}

// The CSV mdb-export prints for these rows: text quoted with quotes doubled; NULL and the
// empty string both print as nothing, which is all this tool can show of them.
std::string ExpectedCsv(const TableSchema& schema, const std::vector<WriterRow>& rows) {
    std::string csv;
    for (size_t i = 0; i < schema.columns.size(); ++i) {
        csv += (i ? "," : "") + schema.columns[i].name;
    }
    csv += "\n";
    for (const WriterRow& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) csv += ",";
            if (!row[i]) continue;
            if (const int32_t* n = std::get_if<int32_t>(&*row[i])) {
                csv += std::to_string(*n);
                continue;
            }
            const std::string& text = std::get<std::string>(*row[i]);
            if (text.empty()) continue;
            csv += '"';
            for (char c : text) csv += c == '"' ? std::string("\"\"") : std::string(1, c);
            csv += '"';
        }
        csv += "\n";
    }
    return csv;
}

std::string Repeat(const std::string& piece, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i) s += piece;
    return s;
}

// Reads the table back with the engine's reader and compares every value, telling NULL from
// the empty string (which mdb-export cannot).
void ExpectReaderSees(const std::string& path, const TableSchema& schema,
                      const std::vector<WriterRow>& rows) {
    std::unique_ptr<Database> db;
    ASSERT_TRUE(Database::Open(path, Database::Mode::kReadOnly, &db).ok());
    std::vector<std::string> names;
    ASSERT_TRUE(db->ListTables(&names).ok());
    EXPECT_EQ(names, std::vector<std::string>{schema.name});
    std::unique_ptr<Table> table;
    ASSERT_TRUE(db->OpenTable(schema.name, &table).ok());
    EXPECT_EQ(table->stored_row_count(), rows.size());
    ASSERT_EQ(table->columns().size(), schema.columns.size());
    std::vector<Row> read;
    Status s = table->ReadAll(&read);
    ASSERT_TRUE(s.ok()) << s.ToString();
    ASSERT_EQ(read.size(), rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < schema.columns.size(); ++c) {
            const Value& got = read[r].values[c];
            const WriterValue& want = rows[r][c];
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            if (!want) {
                EXPECT_TRUE(got.is_null());
            } else if (const int32_t* n = std::get_if<int32_t>(&*want)) {
                EXPECT_EQ(got.as_int(), *n);
            } else {
                ASSERT_FALSE(got.is_null());
                EXPECT_EQ(got.text(), std::get<std::string>(*want));
            }
        }
    }
}

class WriterRoundTrip : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveMdbExport()) GTEST_SKIP() << "mdbtools is not installed";
    }

    // Creates the file, then checks mdbtools and the engine's reader against the rows.
    std::string CreateAndCompare(const TableSchema& schema, const std::vector<WriterRow>& rows) {
        const std::string path = (ScratchDir() / "bank.wrd").string();
        Status s = CreateDatabaseFile(path, schema, rows);
        EXPECT_TRUE(s.ok()) << s.ToString();
        EXPECT_EQ(RunTool("mdb-ver '" + path + "'"), "JET4\n");
        EXPECT_EQ(RunTool("mdb-tables -1 '" + path + "'"), schema.name + "\n");
        EXPECT_EQ(RunTool("mdb-count '" + path + "' '" + schema.name + "'"),
                  std::to_string(rows.size()) + "\n");
        EXPECT_EQ(MdbExport(path, schema.name), ExpectedCsv(schema, rows));
        ExpectReaderSees(path, schema, rows);
        return path;
    }
};

TEST_F(WriterRoundTrip, EmptyTableAndSchema) {
    const std::string path = CreateAndCompare(WordBankSchema(), {});
    const std::string schema = RunTool("mdb-schema '" + path + "'");
    EXPECT_NE(schema.find("CREATE TABLE [devavozuz]"), std::string::npos) << schema;
    EXPECT_NE(schema.find("[序号]\t\t\tLong Integer"), std::string::npos) << schema;
    EXPECT_NE(schema.find("[单词]\t\t\tText (255)"), std::string::npos) << schema;
    EXPECT_NE(schema.find("[释义]\t\t\tMemo/Hyperlink"), std::string::npos) << schema;
    EXPECT_EQ(schema.find("INDEX"), std::string::npos) << "the user table must have no index";
}

TEST_F(WriterRoundTrip, OneRow) {
    CreateAndCompare(WordBankSchema(), {{1, "abandon", "əˈbændən", "v. 放弃；抛弃", "0"}});
}

TEST_F(WriterRoundTrip, ChineseIpaQuotesEmptyAndNullValues) {
    const std::vector<WriterRow> rows = {
        {1, "café 咖啡馆", "kæˈfeɪ", "n. 咖啡馆", "1"},
        {2, "中文单词", "ˌɪntərˈnæʃənl", "adj. \"国际的\"\r\n第二行", "0"},
        {-2147483647 - 1, "", "", "", ""},
        {2147483647, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "a", "ab", "abc", "1"},
        {3, "naïve", "ÿ\t~", Repeat("é", 300), Repeat("x", 255)},
    };
    CreateAndCompare(WordBankSchema(), rows);
}

// mdbtools prints characters beyond U+FFFF as "??", so only the engine's reader can check
// that they are stored as surrogate pairs.
TEST(WriterReadBack, CharactersBeyondTheBasicPlane) {
    const std::vector<WriterRow> rows = {{1, "𝄞 clef", "𠀀", "memo 😀", "0"}};
    const std::string path = (ScratchDir() / "bank.wrd").string();
    ASSERT_TRUE(CreateDatabaseFile(path, WordBankSchema(), rows).ok());
    ExpectReaderSees(path, WordBankSchema(), rows);
}

// Lengths around every way a memo is stored: inline, one LVAL row, a chain of rows (the
// boundaries sit at 1024 and 4080 bytes of UTF-16, and 4076 bytes per chain piece).
TEST_F(WriterRoundTrip, MemoLengthsAcrossStorageKinds) {
    std::vector<WriterRow> rows;
    int32_t number = 1;
    for (size_t chars : {0, 1, 512, 513, 2040, 2041, 2038 * 2, 2038 * 2 + 1, 5000, 20000}) {
        rows.push_back({number++, "w", "p", Repeat("词", chars), "0"});
        rows.push_back({number++, "w", "p", Repeat("m", chars), "1"});
    }
    CreateAndCompare(WordBankSchema(), rows);
}

// 10,000 words with long memos every few rows: many data pages, LVAL pages and a file well
// past the 512 pages an inline usage map covers.
TEST_F(WriterRoundTrip, TenThousandRowsBeyondInlineUsageMaps) {
    std::vector<WriterRow> rows;
    for (int32_t i = 1; i <= 10000; ++i) {
        const std::string word = "word" + std::to_string(i);
        std::string memo = "n. 释义" + std::to_string(i);
        if (i % 10 == 0) memo = Repeat("长", 5000);
        rows.push_back({i, word, "ˈwɜːd", memo, i % 3 == 0 ? "1" : "0"});
    }
    const std::string path = CreateAndCompare(WordBankSchema(), rows);
    EXPECT_GT(testing::ReadFile(path).size(), 512 * kPageSize);
}

TEST_F(WriterRoundTrip, GenericTableWithSeveralMemoColumns) {
    TableSchema schema{"Other Table",
                   {{"Text1", ColumnKind::kText, 1},
                    {"A", ColumnKind::kLong},
                    {"M1", ColumnKind::kMemo},
                    {"B", ColumnKind::kLong},
                    {"M2", ColumnKind::kMemo}}};
    std::vector<WriterRow> rows;
    for (int32_t i = 0; i < 300; ++i) {
        rows.push_back({i % 2 ? "1" : "0", i, Repeat("α", i * 7), -i, Repeat("b", 3000 - i)});
    }
    CreateAndCompare(schema, rows);
}

}  // namespace
}  // namespace lintora::jet

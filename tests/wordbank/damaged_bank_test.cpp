// Banks damaged in ways that still read as a bank: each is an error that says so, never a bank
// with fewer words or none and no word of complaint.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "jet/database.h"
#include "wordbank/bank_writer.h"
#include "wordbank/word_bank_file.h"
#include "wordbank/word_set.h"

namespace lintora::wordbank {
namespace {

namespace fs = std::filesystem;
constexpr size_t kPage = 4096;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Spill(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class DamagedBankTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = (fs::temp_directory_path() /
                 ("lintora-damaged-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wrd"))
                    .string();
        std::vector<Word> words;
        for (int i = 1; i <= 20; ++i) words.push_back({i, "word" + std::to_string(i), "", "释义", "0"});
        ASSERT_TRUE(CreateBank(path_, words).ok());
        std::unique_ptr<jet::Database> db;
        ASSERT_TRUE(jet::Database::Open(path_, jet::Database::Mode::kReadOnly, &db).ok());
        std::unique_ptr<jet::Table> table;
        ASSERT_TRUE(db->OpenTable(kWordTable, &table).ok());
        word_tdef_ = table->tdef_page();
        std::vector<jet::Row> rows;
        ASSERT_TRUE(table->ReadAll(&rows).ok());
        first_row_ = rows.front().id;
    }
    void TearDown() override { fs::remove(path_); }

    Status OpenWholeBank() {
        WordSet set;
        return set.Open(WholeBankQuery(), ConnectionString(path_));
    }

    std::string path_;
    uint32_t word_tdef_ = 0;
    jet::RowId first_row_;
};

// One bit of a slot's offset word marks a live row as a moved copy: our reader would skip it,
// while mdbtools still lists it.
TEST_F(DamagedBankTest, ARowMarkedMovedThatNothingPointsToIsAnError) {
    std::string bytes = Slurp(path_);
    const size_t at = first_row_.page * kPage + 14 + 2u * first_row_.slot;
    bytes[at + 1] = static_cast<char>(bytes[at + 1] | 0x80);
    Spill(path_, bytes);
    const Status s = OpenWholeBank();
    EXPECT_TRUE(s.IsCorruption()) << s.ToString();
    EXPECT_NE(s.message().find("no row points to it"), std::string::npos) << s.message();
    if (std::system("mdb-export --version >/dev/null 2>&1") != 0) return;
    FILE* p = ::popen(("mdb-export '" + path_ + "' devavozuz | wc -l").c_str(), "r");
    int lines = 0;
    ASSERT_EQ(std::fscanf(p, "%d", &lines), 1);
    ::pclose(p);
    EXPECT_EQ(lines, 21) << "mdbtools still lists all 20 words";
}

// The word table's definition page swapped with another table's: the "word table" then has
// that table's columns.
TEST_F(DamagedBankTest, AWordTableWithoutItsColumnsIsAnError) {
    std::string bytes = Slurp(path_);
    size_t other = 0;
    for (size_t page = 3; page * kPage < bytes.size() && other == 0; ++page) {
        if (bytes[page * kPage] == 0x02 && page != word_tdef_) other = page;
    }
    ASSERT_NE(other, 0u) << "no second table definition to swap with";
    const std::string word_def = bytes.substr(word_tdef_ * kPage, kPage);
    bytes.replace(word_tdef_ * kPage, kPage, bytes.substr(other * kPage, kPage));
    bytes.replace(other * kPage, kPage, word_def);
    Spill(path_, bytes);
    const Status s = OpenWholeBank();
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.IsCorruption()) << s.ToString();
}

}  // namespace
}  // namespace lintora::wordbank

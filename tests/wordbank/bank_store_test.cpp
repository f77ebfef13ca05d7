// The store over real bank files: banks written by the bank writer, read back through the Jet
// engine and, where it matters, through mdbtools as an independent reader.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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

// Reads the whole file as bytes; a file that cannot be opened yields an empty string rather than
// an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Serials 1, 2, 4 and 5 with a gap at 3, one empty phonetic and one empty definition, and flags
// "0", "1", "0", "1", so range and new-word queries have edge cases to count.
std::vector<Word> SampleWords() {
    return {
        {1, "apple", "5Apl", "n. 苹果", "0"},
        {2, "bag", "", "n. 包；袋", "1"},
        {4, "cat", "kAt", "n. 猫", "0"},  // serial 3 missing
        {5, "dog", "dCg", "", "1"},
    };
}

class BankStoreTest : public ::testing::Test {
protected:
    // The pid and the test name keep concurrent runs and separate tests out of each other's
    // folders; the folder is cleared first in case an earlier run died before TearDown.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lintora-bank-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A failed create is only an EXPECT, so the path comes back either way and the test's own
    // assertions then fail on it.
    std::string MakeBank(const std::string& name, const std::vector<Word>& words) {
        const std::string path = (dir_ / name).string();
        const Status s = CreateBank(path, words);
        EXPECT_TRUE(s.ok()) << s.ToString();
        return path;
    }

    fs::path dir_;
};

TEST_F(BankStoreTest, NewBankIsClosedAndReadsBackInSerialOrder) {
    const std::string path = MakeBank("a.wrd", SampleWords());
    // Byte 1 of the file is the open/closed marker, zero when closed.
    EXPECT_EQ(ReadBytes(path)[1], '\0');  // stored closed
    WordSet set;
    ASSERT_TRUE(set.Open(WholeBankQuery(), ConnectionString(path)).ok());
    ASSERT_EQ(set.RecordCount(), 4);
    std::string value;
    // Move takes a zero-based position in serial order: index 2 is cat, serial 4, because serial 3
    // is missing.
    ASSERT_TRUE(set.Move(2).ok());
    ASSERT_TRUE(set.Field("单词", &value).ok());
    EXPECT_EQ(value, "cat");
    ASSERT_TRUE(set.Field("序号", &value).ok());
    EXPECT_EQ(value, "4");
    ASSERT_TRUE(set.Field("音标", &value).ok());
    EXPECT_EQ(value, "kAt");
    ASSERT_TRUE(set.Open(RangeQuery(1, 3), ConnectionString(path)).ok());
    EXPECT_EQ(set.RecordCount(), 2);  // the gap at 3
    // Only bag and dog carry flag "1", hence 2.
    ASSERT_TRUE(set.Open(NewWordRangeQuery(1, 5), ConnectionString(path)).ok());
    EXPECT_EQ(set.RecordCount(), 2);
    // A range covering only the missing serial selects nothing, and that is not an error.
    ASSERT_TRUE(set.Open(RangeQuery(3, 3), ConnectionString(path)).ok());
    EXPECT_EQ(set.RecordCount(), 0);
}

TEST_F(BankStoreTest, ExistingFileIsNotOverwrittenUnlessAsked) {
    const std::string path = MakeBank("a.wrd", SampleWords());
    const std::string before = ReadBytes(path);
    // Without replace the existing bank is refused and its bytes stay exactly as they were.
    EXPECT_FALSE(CreateBank(path, {{1, "x", "", "", "0"}}).ok());
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(CreateBank(path, {{1, "x", "", "", "0"}}, /*replace=*/true).ok());
    EXPECT_NE(ReadBytes(path), before);
}

TEST_F(BankStoreTest, MarkerProtocolChangesOnlyTheMarkerByte) {
    const std::string a = MakeBank("a.wrd", SampleWords());
    const std::string b = MakeBank("b.wrd", SampleWords());
    // Snapshots before any marker write, to prove afterwards that only the marker byte moved.
    const std::string a0 = ReadBytes(a), b0 = ReadBytes(b);
    // Open A, then switch to B: A is closed again, B open.
    ASSERT_TRUE(WriteMarker(a, kMarkerOpen).ok());
    ASSERT_TRUE(WriteMarker(a, kMarkerClosed).ok());
    ASSERT_TRUE(WriteMarker(b, kMarkerOpen).ok());
    std::string a1 = ReadBytes(a), b1 = ReadBytes(b);
    EXPECT_EQ(a1, a0);
    ASSERT_EQ(b1.size(), b0.size());
    EXPECT_EQ(b1[1], '\1');
    // Copies the original marker back so the comparison covers every other byte of B.
    b1[1] = b0[1];
    EXPECT_EQ(b1, b0);
    // An open bank still reads: the engine ignores the marker byte.
    WordSet set;
    ASSERT_TRUE(set.Open(WholeBankQuery(), ConnectionString(b)).ok());
    EXPECT_EQ(set.RecordCount(), 4);
    // A missing file is never created.
    const std::string missing = (dir_ / "gone.wrd").string();
    EXPECT_FALSE(WriteMarker(missing, kMarkerClosed).ok());
    EXPECT_FALSE(fs::exists(missing));
    // An empty path is refused as well.
    EXPECT_FALSE(WriteMarker("", kMarkerClosed).ok());
}

TEST_F(BankStoreTest, MarkSurvivesAKillRightAfterIt) {
    const std::string path = MakeBank("a.wrd", SampleWords());
    // The child sets a flag and kills itself with SIGKILL, so no destructor or buffered write can
    // run; whatever reaches disk had to be written by SetNewWordFlag itself.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        WordSet set;
        // Distinct exit codes tell which step failed; 4 means the kill did not happen.
        if (!set.Open(WholeBankQuery(), ConnectionString(path)).ok()) ::_exit(2);
        if (!set.SetNewWordFlag("1").ok()) ::_exit(3);  // apple, cursor never moves on
        ::kill(::getpid(), SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Only death by signal shows the child got as far as the kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    WordSet set;
    ASSERT_TRUE(set.Open(NewWordRangeQuery(1, 5), ConnectionString(path)).ok());
    Word w;
    ASSERT_TRUE(set.WordAt(0, &w).ok());
    EXPECT_EQ(w.word, "apple");
    // Bag, dog and now apple carry "1": 3.
    EXPECT_EQ(set.RecordCount(), 3);
}

TEST_F(BankStoreTest, FlagChangesAreVisibleToMdbtools) {
    // Skipped where mdbtools is absent, since the check needs an independent reader.
    if (std::system("command -v mdb-export >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mdbtools";
    const std::string path = MakeBank("a.wrd", SampleWords());
    WordSet set;
    ASSERT_TRUE(set.Open(WholeBankQuery(), ConnectionString(path)).ok());
    // The last row in serial order is dog, serial 5, whose flag goes from "1" to "0".
    ASSERT_TRUE(set.MoveLast().ok());
    ASSERT_TRUE(set.SetNewWordFlag("0").ok());
    const std::string csv = (dir_ / "out.csv").string();
    ASSERT_EQ(std::system(("mdb-export '" + path + "' devavozuz > '" + csv + "'").c_str()), 0);
    const std::string dump = ReadBytes(csv);
    // mdb-export prints an empty text like a null: nothing between the commas.
    EXPECT_NE(dump.find("5,\"dog\",\"dCg\",,\"0\""), std::string::npos) << dump;
}

TEST_F(BankStoreTest, WritingBackAnUnchangedFlagLeavesTheFileAlone) {
    const std::string path = MakeBank("a.wrd", SampleWords());
    // Taken after creation; the backdating happens after Open, so only the flag writes below can
    // move the time.
    const auto before = fs::last_write_time(path);
    WordSet set;
    ASSERT_TRUE(set.Open(WholeBankQuery(), ConnectionString(path)).ok());
    fs::last_write_time(path, before - std::chrono::hours(1));  // any write would move it
    const auto backdated = fs::last_write_time(path);
    // Writing the value already stored must not write to the file at all.
    ASSERT_TRUE(set.SetNewWordFlag("0").ok());  // apple is "0" already
    EXPECT_EQ(fs::last_write_time(path), backdated);
    ASSERT_TRUE(set.SetNewWordFlag("1").ok());
    EXPECT_NE(fs::last_write_time(path), backdated);
}

// Banks from older tools: the word table under its legacy name, flags empty or null.
TEST_F(BankStoreTest, LegacyBankWithLegacyTableNameAndMissingFlagsTakesMarks) {
    const std::string path = (dir_ / "old.wrd").string();
    const jet::TableSchema schema{"WexloHome",
                              {{"序号", jet::ColumnKind::kLong},
                               {"单词", jet::ColumnKind::kText, 50},
                               {"音标", jet::ColumnKind::kText, 50},
                               {"释义", jet::ColumnKind::kMemo},
                               {"过滤", jet::ColumnKind::kText, 1}}};
    // Apple's flag is stored as null and bag's as an empty string, covering both legacy forms.
    ASSERT_TRUE(jet::CreateDatabaseFile(path, schema,
                                        {{1, "apple", "5Apl", "n. 苹果", std::nullopt},
                                         {2, "bag", "", "n. 包", std::string()}})
                    .ok());
    WordSet set;
    ASSERT_TRUE(set.Open(WholeBankQuery(), ConnectionString(path)).ok());
    ASSERT_EQ(set.RecordCount(), 2);
    std::string flag = "x";
    ASSERT_TRUE(set.Field("过滤", &flag).ok());
    EXPECT_EQ(flag, "");  // null reads as empty
    ASSERT_TRUE(set.SetNewWordFlag("1").ok());
    ASSERT_TRUE(set.MoveNext().ok());
    ASSERT_TRUE(set.SetNewWordFlag("1").ok());
    // Both rows, null and empty before, now count as new words.
    ASSERT_TRUE(set.Open(NewWordRangeQuery(1, 2), ConnectionString(path)).ok());
    EXPECT_EQ(set.RecordCount(), 2);
}

TEST_F(BankStoreTest, DamagedOrMissingBankLeavesTheSelectionClosed) {
    const std::string path = MakeBank("a.wrd", SampleWords());
    std::string bytes = ReadBytes(path);
    // Keeps the first page plus 100 bytes, so the file still exists but cannot be read as a bank.
    bytes.resize(4096 + 100);  // the catalog page is gone
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    for (const std::string& p : {path, (dir_ / "missing.wrd").string()}) {
        WordSet set;
        EXPECT_FALSE(set.Open(WholeBankQuery(), ConnectionString(p)).ok()) << p;
        // A failed Open must not leave the set half open.
        EXPECT_FALSE(set.IsOpen());
    }
    // Opening a missing bank must not create the file.
    EXPECT_FALSE(fs::exists(dir_ / "missing.wrd"));
}

}  // namespace
}  // namespace lintora::wordbank

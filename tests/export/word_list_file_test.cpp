/*
 * Checks how the open word selection is exported as a CRLF text list. WordListBytes turns a
 * WordSet into bytes and takes a callback that runs after each word. PrepareWordList applies a
 * pending range change before the save dialog. SaveWordList trims the chosen name, appends ".txt",
 * writes the file and reports skipped words through the view. WriteWordList puts the bytes on
 * disk. Each test gets its own empty temporary directory, and the word banks are in-memory tables,
 * so no bank file is needed.
 */
#include "export/word_list_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/text_encoding.h"
#include "support/fake_study_view.h"
#include "wordbank/word_bank_file.h"

namespace lintora::exporting {
namespace {

namespace fs = std::filesystem;
using wordbank::Control;
using wordbank::Word;

// Wraps the words in an in-memory table. It is returned as a shared pointer to the WordTable
// interface, which is the form WordSet::Open is given in these tests.
std::shared_ptr<wordbank::WordTable> Table(std::vector<Word> words) {
    return std::make_shared<wordbank::MemoryWordTable>(std::move(words));
}

using FakeView = lintora::testing::FakeStudyView;

class WordListFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep concurrent runs of the binary, and
        // separate tests, out of each other's folders.
        dir_ = fs::temp_directory_path() /
               ("lintora_words_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run with the same name, so the fs::is_empty check in
        // the write test starts from a truly empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode keeps each \r\n pair intact. If the file is missing, the failed stream yields an
    // empty string rather than throwing.
    static std::string Slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir_;
};

// Each word becomes its word line, its definition line and an empty line, and one more CRLF ends
// the list. For example, two words give "A\r\na\r\n\r\n" then "B\r\nb\r\n\r\n" then "\r\n", and no
// words give just "\r\n". The third and fifth fields never appear in the output.
TEST_F(WordListFileTest, BytesFollowTheFileFormat) {
    const struct {
        const char* what;
        std::vector<Word> words;
        std::string bytes;
    } cases[] = {
        {"two words",
         {{1, "A", "", "a", "0"}, {2, "B", "", "b", "0"}},
         "A\r\na\r\n\r\nB\r\nb\r\n\r\n\r\n"},
        {"empty definition", {{1, "A", "", "", "0"}}, "A\r\n\r\n\r\n\r\n"},
        {"no words", {}, "\r\n"},
        {"Chinese in GBK, phonetic and flag left out",
         {{9, "cat", "k&t", "n. 猫", "1"}},
         "cat\r\nn. \xC3\xA8\r\n\r\n\r\n"},
        {"letters GBK lacks as their nearest GBK text",
         {{1, "naïve", "", "a. 天真的", "0"}},
         "naive\r\na. \xCC\xEC\xD5\xE6\xB5\xC4\r\n\r\n\r\n"},
    };
    // Each case opens a fresh WordSet over the whole bank. The dropped text must stay empty,
    // because every character in these cases has GBK text.
    for (const auto& c : cases) {
        wordbank::WordSet set;
        ASSERT_TRUE(set.Open(wordbank::WholeBankQuery(), Table(c.words)).ok());
        std::string bytes;
        std::string dropped;
        ASSERT_TRUE(WordListBytes(set, &bytes, {}, nullptr, &dropped).ok()) << c.what;
        EXPECT_EQ(bytes, c.bytes) << c.what;
        EXPECT_EQ(dropped, "") << c.what;
    }
    // A character without any GBK text is written as '?' and named.
    wordbank::WordSet set;
    ASSERT_TRUE(set.Open(wordbank::WholeBankQuery(), Table({{1, "snow☃", "", "", "0"}})).ok());
    std::string bytes;
    std::string dropped;
    ASSERT_TRUE(WordListBytes(set, &bytes, {}, nullptr, &dropped).ok());
    EXPECT_EQ(bytes, "snow?\r\n\r\n\r\n\r\n");
    // The dropped text collects each character that was written as '?'.
    EXPECT_EQ(dropped, "☃");
}

// WordListBytes keeps reading the table it started with. Reopening the set from the per-word
// callback must not switch the output to X and Y partway through.
TEST_F(WordListFileTest, ABankSwitchDuringTheListDoesNotMixBanks) {
    wordbank::WordSet set;
    ASSERT_TRUE(set.Open(wordbank::WholeBankQuery(),
                         Table({{1, "A", "", "a", "0"}, {2, "B", "", "b", "0"}}))
                    .ok());
    int steps = 0;
    std::string bytes;
    // The window's events run after each word; here the learner opens another bank.
    ASSERT_TRUE(WordListBytes(set, &bytes, [&] {
                    // The set is reopened only on the first callback, after word A. The expected
                    // bytes still hold both A and B.
                    if (++steps == 1) {
                        ASSERT_TRUE(
                            set.Open(wordbank::WholeBankQuery(),
                                     Table({{1, "X", "", "x", "0"}, {2, "Y", "", "y", "0"}}))
                                .ok());
                    }
                }).ok());
    EXPECT_EQ(bytes, "A\r\na\r\n\r\nB\r\nb\r\n\r\n\r\n");
}

// A pending range change must be applied through the callback before saving. The save then writes
// the trimmed name plus ".txt" and shows the trimmed name in Text3.
TEST_F(WordListFileTest, SaveAppliesPendingRangeAndWritesNamePlusTxt) {
    wordbank::StudyState state;
    FakeView view;
    auto table =
        Table({{1, "one", "", "一", "0"}, {2, "two", "", "二", "1"}, {3, "three", "", "三", "0"}});
    ASSERT_TRUE(state.gWordSet.Open(wordbank::WholeBankQuery(), table).ok());
    // The word count is kept in step with the opened table by hand, as the apply lambda does after
    // narrowing the range.
    state.mWordCount = 3;
    ASSERT_TRUE(state.gWordSet.Move(2).ok());  // the word on display: "three"
    state.mRangeChanged = true;
    // The range rule narrows the selection to words 1..2.
    auto apply = [&] {
        ASSERT_TRUE(state.gWordSet.Open(wordbank::RangeQuery(1, 2), table).ok());
        state.mWordCount = 2;
        ASSERT_TRUE(state.gWordSet.Move(1).ok());
    };
    // Because mRangeChanged is set, PrepareWordList runs apply and clears the flag. It returns
    // true because the narrowed selection still holds two words.
    ASSERT_TRUE(PrepareWordList(state, apply));
    EXPECT_FALSE(state.mRangeChanged);

    const std::string chosen = (dir_ / "list.txt").string();
    // The surrounding spaces are trimmed, but ".txt" is still appended to a name that already ends
    // in it. The file written is therefore list.txt.txt.
    ASSERT_TRUE(SaveWordList(state, view, "  " + chosen + " ").ok());
    EXPECT_EQ(view.Caption(Control::Text3), chosen);
    EXPECT_EQ(Slurp(chosen + ".txt"),
              "one\r\n" + Utf8ToGbk("一") + "\r\n\r\ntwo\r\n" + Utf8ToGbk("二") + "\r\n\r\n\r\n");
    // Position 1 is where apply left the cursor. It is unchanged after the export has walked both
    // words.
    EXPECT_EQ(state.gWordSet.Position(), 1) << "the export has its own cursor";
}

// A bank in which one word cannot be read (a damaged row): every read of it fails.
class OneUnreadableWord : public wordbank::MemoryWordTable {
  public:
    using MemoryWordTable::MemoryWordTable;
    // Row key 1 fails every field read with a Corruption status. Every other key reads normally.
    Status ReadField(wordbank::RowKey key, std::string_view field, std::string* value) override {
        if (key == 1) return Status::Corruption("bank.wrd: page 9: row 1 is damaged");
        return MemoryWordTable::ReadField(key, field, value);
    }
};

// Row key 1 is the second word, "two", and it is the one missing from the expected file. The
// callback still runs for all three words, and the single report of skipped words comes only after
// the last one.
TEST_F(WordListFileTest, UnreadableWordsAreLeftOutAndCountedAtTheEnd) {
    wordbank::StudyState state;
    FakeView view;
    auto table = std::make_shared<OneUnreadableWord>(std::vector<Word>{
        {1, "one", "", "一", "0"}, {2, "two", "", "二", "1"}, {3, "three", "", "三", "0"}});
    ASSERT_TRUE(state.gWordSet.Open(wordbank::WholeBankQuery(), table).ok());
    state.mWordCount = 3;
    int words_done = 0;
    const std::string chosen = (dir_ / "list").string();
    ASSERT_TRUE(SaveWordList(state, view, chosen, [&] {
                    ++words_done;
                    EXPECT_TRUE(view.messages.empty()) << "told before the end";
                }).ok());
    EXPECT_EQ(words_done, 3);
    EXPECT_EQ(Slurp(chosen + ".txt"), "one\r\n" + Utf8ToGbk("一") + "\r\n\r\nthree\r\n" +
                                          Utf8ToGbk("三") + "\r\n\r\n\r\n");
    // Exactly one message, which is the text SkippedWordsText gives for one skipped word.
    EXPECT_EQ(view.messages, std::vector<std::string>{SkippedWordsText(1)});
}

// No range change is pending here, so the empty callback is never needed. An empty selection alone
// makes PrepareWordList return false.
TEST_F(WordListFileTest, EmptySelectionStopsBeforeTheDialog) {
    wordbank::StudyState state;
    ASSERT_TRUE(state.gWordSet.Open(wordbank::WholeBankQuery(), Table({})).ok());
    EXPECT_FALSE(PrepareWordList(state, {}));
}

// A write into a missing directory fails, names the path and creates nothing. A read-only target
// keeps its old content. A writable target is replaced in place and keeps its 0640 bits.
TEST_F(WordListFileTest, FailedWriteLeavesNoFileAndOlderListsAlone) {
    const std::string missing = (dir_ / "no" / "list.txt").string();
    const Status s = WriteWordList(missing, "x");
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find(missing), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir_));

    const std::string locked = (dir_ / "locked.txt").string();
    ASSERT_TRUE(WriteWordList(locked, "old").ok());
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    EXPECT_FALSE(WriteWordList(locked, "new").ok());
    EXPECT_EQ(Slurp(locked), "old");

    // An older list that may be written is replaced and keeps its permission bits.
    ASSERT_EQ(::chmod(locked.c_str(), 0640), 0);
    ASSERT_TRUE(WriteWordList(locked, "new").ok());
    EXPECT_EQ(Slurp(locked), "new");
    EXPECT_EQ(fs::status(locked).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Exactly one entry remains, so no extra file is left beside the list after the replacement.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
}

}  // namespace
}  // namespace lintora::exporting

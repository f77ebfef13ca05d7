/*
 * Tests turning a bank selection into JPG word cards. PrepareWordCards works on a StudyState and a
 * study view: it applies a pending range change through its callback, caps the count at 200 and
 * shows the last card's serial in Text2, without moving the cursor. xue2 (small 150×110 cards,
 * with a per-card callback) and xue1 (large 220×161 cards) walk the word set from its first word
 * with a cursor of their own. They name each file from the last four digits of the zero-padded
 * serial, give a repeated name a "-2", "-3" suffix, and report written and failed counts.
 */
#include "cards/card_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "card_test_support.h"
#include "common/file_attributes.h"
#include "support/fake_study_view.h"
#include "wordbank/word_bank_file.h"

namespace lintora::cards {
namespace {

namespace fs = std::filesystem;
using wordbank::Control;
using wordbank::Word;

using FakeView = lintora::testing::FakeStudyView;

// Words with serials first, first + step, ...
std::vector<Word> Words(int count, int first = 1, int step = 1) {
    std::vector<Word> words;
    for (int i = 0; i < count; ++i) {
        const int serial = first + i * step;
        words.push_back({serial, "w" + std::to_string(serial), "5Abi", "释义", "0"});
    }
    return words;
}

// Opens the whole-bank query over an in-memory table and copies the record count into mWordCount,
// so the state looks like a freshly opened bank.
void OpenState(wordbank::StudyState* state, std::vector<Word> words) {
    ASSERT_TRUE(state->gWordSet
                    .Open(wordbank::WholeBankQuery(),
                          std::make_shared<wordbank::MemoryWordTable>(std::move(words)))
                    .ok());
    state->mWordCount = state->gWordSet.RecordCount();
}

// Serials run 2, 4, 6 and so on. With 350 words the cap of 200 stops at the 200th word, so its
// serial 400 goes in the box. With 37 words all are taken and the last serial is 74.
TEST(PrepareWordCardsTest, CapsAtTwoHundredAndPutsTheLastSerialInTheRangeEndBox) {
    const struct {
        int words;
        int32_t limit;
        const char* range_end;
    } cases[] = {{350, 200, "400"}, {200, 200, "400"}, {37, 37, "74"}, {1, 1, "2"}};
    for (const auto& c : cases) {
        wordbank::StudyState state;
        FakeView view;
        OpenState(&state, Words(c.words, 2, 2));  // serials 2, 4, 6, ...
        // The cursor is parked mid-selection to show that the count and the range end do not
        // depend on where it sits.
        const int32_t shown = c.words / 2;        // the word on display
        ASSERT_TRUE(state.gWordSet.Move(shown).ok());
        EXPECT_EQ(PrepareWordCards(state, view, {}), c.limit) << c.words;
        EXPECT_EQ(view.Caption(Control::Text2), c.range_end) << c.words;
        EXPECT_EQ(state.gWordSet.Position(), shown) << "the cursor is not moved";
    }
}

// With mRangeChanged set, the callback runs exactly once and the flag is cleared. The callback
// leaves an empty selection, so the result is 0 and no caption is written.
TEST(PrepareWordCardsTest, AppliesAPendingRangeAndOpensNothingForAnEmptySelection) {
    wordbank::StudyState state;
    FakeView view;
    OpenState(&state, Words(10));
    state.mRangeChanged = true;
    int applied = 0;
    auto to_empty = [&] {
        ++applied;
        OpenState(&state, {});
    };
    EXPECT_EQ(PrepareWordCards(state, view, to_empty), 0);
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(state.mRangeChanged);
    EXPECT_TRUE(view.captions.empty());
}

class WriteCardsTest : public testing::TempFolderTest {
  protected:
    // Lists the folder's file names in sorted order, so expectations do not depend on directory
    // order.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The cursor sits on the second word, yet all three cards are written and the cursor ends where it
// was. Serials 7, 123 and 12345 give 0007, 0123 and 2345. The callback runs once per card.
TEST_F(WriteCardsTest, NamesCardsBySerialAndStopsAtTheEndOfTheSelection) {
    wordbank::StudyState state;
    OpenState(&state, {{7, "seven", "", "", "0"},
                       {123, "one two three", "", "", "0"},
                       {12345, "many", "", "", "0"}});
    ASSERT_TRUE(state.gWordSet.Move(1).ok());
    int events = 0;
    const CardPassResult r = xue2(state.gWordSet, 200, Folder(), [&] { ++events; });
    EXPECT_EQ(r.written, 3);
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(events, 3);
    EXPECT_EQ(Files(), (std::vector<std::string>{"0007.jpg", "0123.jpg", "2345.jpg"}));
    EXPECT_EQ(testing::Decode(Path("0007.jpg")).size(), QSize(150, 110));
    EXPECT_EQ(state.gWordSet.Position(), 1) << "the pass has its own cursor";

    // A trailing slash on the folder is accepted. A limit of 1 writes only the first word's card,
    // overwriting 0007.jpg at the large size.
    const CardPassResult large = xue1(state.gWordSet, 1, Folder() + "/");
    EXPECT_EQ(large.written, 1);
    EXPECT_EQ(testing::Decode(Path("0007.jpg")).size(), QSize(220, 161));
}

// After the first card the callback reopens the state's set on other words, yet the pass still
// writes serials 1 and 2 only.
TEST_F(WriteCardsTest, ABankSwitchDuringThePassDoesNotMixBanks) {
    wordbank::StudyState state;
    OpenState(&state, {{1, "one", "", "", "0"}, {2, "two", "", "", "0"}});
    int events = 0;
    const CardPassResult r = xue2(state.gWordSet, 200, Folder(), [&] {
        // The window's events run between cards; here the learner opens another bank.
        if (++events == 1) OpenState(&state, {{5, "other", "", "", "0"}, {6, "x", "", "", "0"}});
    });
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(Files(), (std::vector<std::string>{"0001.jpg", "0002.jpg"}));
}

// Serials 42 and 10042 both map to 0042. Old times stamped on the first file, and a later
// modification time after the second pass, show that 0042.jpg is rewritten rather than skipped.
// CountExistingCards counts one card before the second pass and two after.
TEST_F(WriteCardsTest, SerialsSharingTheirLastFourDigitsGetFilesOfTheirOwn) {
    wordbank::StudyState state;
    // Two words whose serials end in 0042; a second pass replaces the first pass's card.
    OpenState(&state, {{42, "first", "", "", "0"}, {10042, std::string(12, 'W'), "", "", "0"}});
    ASSERT_TRUE(xue1(state.gWordSet, 1, Folder()).written == 1);
    FileAttributes old;
    old.permissions = 0644;
    old.access = {1500000000, 0};
    old.modification = {1500000001, 0};
    ASSERT_TRUE(ApplyFileAttributes(Path("0042.jpg"), old).ok());
    EXPECT_EQ(CountExistingCards(state.gWordSet, 2, Folder()), 1);

    const CardPassResult r = xue1(state.gWordSet, 2, Folder());
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(Files(), (std::vector<std::string>{"0042-2.jpg", "0042.jpg"}));
    EXPECT_EQ(CountExistingCards(state.gWordSet, 2, Folder()), 2);
    FileAttributes now;
    ASSERT_TRUE(ReadFileAttributes(Path("0042.jpg"), &now).ok());
    EXPECT_GT(now.modification.seconds, old.modification.seconds);  // written now
    // The long word is on the second card: it reaches the right edge; "first" does not.
    auto reaches_right_edge = [](const QImage& card) {
        // Counts yellow pixels on row 35 between x 200 and 219 of the large card. Twelve W's reach
        // that band; "first" does not.
        int yellow = 0;
        for (int x = 200; x < 220; ++x) yellow += testing::IsYellow(card.pixel(x, 35)) ? 1 : 0;
        return yellow > 0;
    };
    EXPECT_FALSE(reaches_right_edge(testing::Decode(Path("0042.jpg"))));
    EXPECT_TRUE(reaches_right_edge(testing::Decode(Path("0042-2.jpg"))));
}

// A bank with a repeated serial: the count the pass gives is the number of files it wrote.
TEST_F(WriteCardsTest, ARepeatedSerialGetsANumberedName) {
    wordbank::StudyState state;
    OpenState(&state, {{4, "a", "", "", "0"},
                       {5, "b", "", "", "0"},
                       {5, "c", "", "", "0"},
                       {6, "d", "", "", "0"},
                       {5, "e", "", "", "0"}});
    const CardPassResult r = xue2(state.gWordSet, 200, Folder());
    EXPECT_EQ(r.written, 5);
    EXPECT_EQ(Files(), (std::vector<std::string>{"0004.jpg", "0005-2.jpg", "0005-3.jpg",
                                                 "0005.jpg", "0006.jpg"}));
}

// The folder does not exist, so every save fails. The pass still tries all three cards and keeps
// the first error, whose message starts with the save failure text.
TEST_F(WriteCardsTest, FailedCardsAreCountedAndThePassGoesOn) {
    wordbank::StudyState state;
    OpenState(&state, Words(3));
    const CardPassResult r = xue1(state.gWordSet, 3, Path("missing"));
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(r.failed, 3);
    EXPECT_EQ(r.first_error.message().rfind("Failed to save to JPG", 0), 0u);
    EXPECT_TRUE(Files().empty());
}

}  // namespace
}  // namespace lintora::cards

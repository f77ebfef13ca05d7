// Today's review of a real bank file: which words are asked, in which order, and the new-word
// mark a forgotten word gets in the bank.

#include "review/bank_review.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "review/review_test_support.h"
#include "wordbank/bank_writer.h"
#include "wordbank/word_bank_file.h"
#include "wordbank/word_set.h"

namespace lintora::review {
namespace {

namespace fs = std::filesystem;

using testing::At;

std::vector<int32_t> Serials(const std::vector<DueWord>& due) {
    std::vector<int32_t> serials;
    for (const auto& d : due) serials.push_back(d.word.serial);
    return serials;
}

class BankReviewTest : public testing::ScratchFolderTest {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        bank_path_ = (dir_ / "a.wrd").string();
        std::vector<wordbank::Word> words;
        for (int32_t i = 1; i <= 30; ++i) {
            words.push_back({i, "word" + std::to_string(i), "", "释义" + std::to_string(i),
                             i == 3 ? "1" : "0"});
        }
        ASSERT_TRUE(wordbank::CreateBank(bank_path_, words).ok());
        ASSERT_TRUE(ReviewStore::Open((dir_ / "review.sqlite").string(), &store_).ok());
        ASSERT_TRUE(OpenBankReview(*store_, bank_path_, &bank_).ok());
    }
    std::string Flag(int32_t serial) {
        wordbank::WordSet set;
        EXPECT_TRUE(set.Open(wordbank::RangeQuery(serial, serial),
                             wordbank::ConnectionString(bank_path_))
                        .ok());
        std::string flag;
        EXPECT_TRUE(set.Field(wordbank::kFieldFlag, &flag).ok());
        return flag;
    }

    std::string bank_path_;
    std::unique_ptr<ReviewStore> store_;
    BankReview bank_;
};

TEST_F(BankReviewTest, DueWordsFirstThenNewWordsUpToTheDailyAllowance) {
    const int64_t day1 = At("2026-01-01T08:00:00Z");
    std::vector<DueWord> due;
    ASSERT_TRUE(TodaysReview(*store_, bank_, bank_.words, day1, 5, &due).ok());
    EXPECT_EQ(Serials(due), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(due[0].first_time);
    // Three of today's new words are graded: two more may enter today.
    ASSERT_TRUE(GradeWord(*store_, bank_, 2, Grade::kGood, day1, nullptr).ok());   // +2 days
    ASSERT_TRUE(GradeWord(*store_, bank_, 1, Grade::kAgain, day1, nullptr).ok());  // +1 day
    ASSERT_TRUE(GradeWord(*store_, bank_, 4, Grade::kEasy, day1, nullptr).ok());   // +8 days
    ASSERT_TRUE(TodaysReview(*store_, bank_, bank_.words, day1 + 3600, 5, &due).ok());
    EXPECT_EQ(Serials(due), (std::vector<int32_t>{3, 5}));

    // Next day, early in the morning: word 1 (due 08:00 today) is asked, then five new words.
    ASSERT_TRUE(TodaysReview(*store_, bank_, bank_.words, At("2026-01-02T06:00:00Z"), 5, &due)
                    .ok());
    EXPECT_EQ(Serials(due), (std::vector<int32_t>{1, 3, 5, 6, 7, 8}));
    EXPECT_FALSE(due[0].first_time);
    // Two days on: 1 and 2 are both due, earliest first; new words only from the selection.
    const std::vector<wordbank::Word> selection(bank_.words.begin() + 19, bank_.words.end());
    ASSERT_TRUE(
        TodaysReview(*store_, bank_, selection, At("2026-01-03T12:00:00Z"), 2, &due).ok());
    EXPECT_EQ(Serials(due), (std::vector<int32_t>{1, 2, 20, 21}));
}

TEST_F(BankReviewTest, AgainMarksTheWordNewAndNoGradeClearsAMark) {
    const int64_t day1 = At("2026-01-01T08:00:00Z");
    ASSERT_EQ(Flag(7), "0");
    ASSERT_TRUE(GradeWord(*store_, bank_, 7, Grade::kAgain, day1, nullptr).ok());
    EXPECT_EQ(Flag(7), "1");
    ASSERT_TRUE(GradeWord(*store_, bank_, 7, Grade::kEasy, day1 + 86400, nullptr).ok());
    ASSERT_TRUE(GradeWord(*store_, bank_, 3, Grade::kGood, day1, nullptr).ok());
    EXPECT_EQ(Flag(7), "1");
    EXPECT_EQ(Flag(3), "1");
    EXPECT_EQ(Flag(8), "0");
}

TEST_F(BankReviewTest, AnUnknownSerialIsAnErrorAndNothingIsStored) {
    const Status s = GradeWord(*store_, bank_, 99, Grade::kGood, At("2026-01-01T08:00:00Z"),
                               nullptr);
    EXPECT_TRUE(s.IsNotFound()) << s.ToString();
    std::vector<int32_t> graded;
    ASSERT_TRUE(store_->GradedSerials(bank_.bank, &graded).ok());
    EXPECT_TRUE(graded.empty());
}

TEST_F(BankReviewTest, ARenamedCopyKeepsItsHistory) {
    ASSERT_TRUE(GradeWord(*store_, bank_, 2, Grade::kGood, At("2026-01-01T08:00:00Z"), nullptr)
                    .ok());
    const std::string moved = (dir_ / "改名.wrd").string();
    fs::copy_file(bank_path_, moved);
    fs::remove(bank_path_);
    BankReview again;
    ASSERT_TRUE(OpenBankReview(*store_, moved, &again).ok());
    EXPECT_EQ(again.bank, bank_.bank);
    std::optional<CardState> card;
    ASSERT_TRUE(store_->Card(again.bank, 2, &card).ok());
    EXPECT_TRUE(card.has_value());
}

}  // namespace
}  // namespace lintora::review

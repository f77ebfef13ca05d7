// Today's review of a real bank file: which words are asked, in which order, and the new-word
// mark a forgotten word gets in the bank.

#include "review/bank_review.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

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

// Keeps only the serials, in the order returned, so a whole review order is compared at once.
std::vector<int32_t> Serials(const std::vector<DueWord>& due) {
    std::vector<int32_t> serials;
    for (const auto& d : due) serials.push_back(d.word.serial);
    return serials;
}

// Each test gets a bank of 30 words, serials 1 to 30, in which only word 3 starts with flag "1".
// It also gets a review store in the scratch folder and bank_ opened against that store.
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
    // Opens a new WordSet with a one-serial range on each call, so it reads the flag as the file
    // holds it now.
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
    // With no grades yet, every word is new, and an allowance of 5 takes the first five serials.
    ASSERT_TRUE(TodaysReview(*store_, bank_, bank_.words, day1, 5, &due).ok());
    EXPECT_EQ(Serials(due), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(due[0].first_time);
    // Three of today's new words are graded: two more may enter today.
    ASSERT_TRUE(GradeWord(*store_, bank_, 2, Grade::kGood, day1, nullptr).ok());   // +3 days
    ASSERT_TRUE(GradeWord(*store_, bank_, 1, Grade::kAgain, day1, nullptr).ok());  // +1 day
    ASSERT_TRUE(GradeWord(*store_, bank_, 4, Grade::kEasy, day1, nullptr).ok());   // +8 days
    ASSERT_TRUE(TodaysReview(*store_, bank_, bank_.words, day1 + 3600, 5, &due).ok());
    // Words 1, 2 and 4 used three of the five new slots today. The next two ungraded words are 3
    // and 5.
    EXPECT_EQ(Serials(due), (std::vector<int32_t>{3, 5}));

    // Next day, early in the morning: word 1 (due 08:00 today) is asked, then five new words.
    ASSERT_TRUE(TodaysReview(*store_, bank_, bank_.words, At("2026-01-02T06:00:00Z"), 5, &due)
                    .ok());
    // Word 1 (again, one day) is due. The five new slots go to 3 and 5, still ungraded, then 6, 7
    // and 8.
    EXPECT_EQ(Serials(due), (std::vector<int32_t>{1, 3, 5, 6, 7, 8}));
    EXPECT_FALSE(due[0].first_time);
    // Three days on: 1 and 2 are both due, earliest first; new words only from the selection.
    const std::vector<wordbank::Word> selection(bank_.words.begin() + 19, bank_.words.end());
    ASSERT_TRUE(
        TodaysReview(*store_, bank_, selection, At("2026-01-04T00:00:00Z"), 2, &due).ok());
    // Word 1 has waited since it came due and word 2 (good, three days) is now due; word 4 (easy)
    // is not. Index 19 is serial 20, so the two new slots take 20 and 21.
    EXPECT_EQ(Serials(due), (std::vector<int32_t>{1, 2, 20, 21}));
}

// Again on 7 sets its flag. The later easy grade leaves it set. Good on 3 keeps the flag it
// started with, and ungraded 8 stays "0".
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
    // Serial 99 is not in the bank, so the grade is refused as NotFound before anything is
    // written.
    EXPECT_TRUE(s.IsNotFound()) << s.ToString();
    std::vector<int32_t> graded;
    ASSERT_TRUE(store_->GradedSerials(bank_.bank, &graded).ok());
    EXPECT_TRUE(graded.empty());
}

// The copy has a new non-ASCII name and the original is deleted. Reopening still yields the same
// bank id and word 2's card, so the id does not come from the path.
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

// The sequence that lost a bank's history: a copy is reviewed, then the original is edited in
// place (as import --replace does); the original still knows every grade, and the summary's
// next review counts only words still in the bank.
TEST_F(BankReviewTest, AnEditedBankKeepsItsHistoryAfterACopyWasReviewed) {
    const int64_t day1 = At("2026-01-01T08:00:00Z");
    // Again gives word 2 a one-day wait.
    ASSERT_TRUE(GradeWord(*store_, bank_, 2, Grade::kAgain, day1, nullptr).ok());  // due day 2
    const std::string copy_path = (dir_ / "U盘" / "a.wrd").string();
    fs::create_directories(fs::path(copy_path).parent_path());
    fs::copy_file(bank_path_, copy_path);
    BankReview copy;
    ASSERT_TRUE(OpenBankReview(*store_, copy_path, &copy).ok());
    // The copy in another folder is matched to the same bank id, so its grade on word 5 joins the
    // shared history.
    EXPECT_EQ(copy.bank, bank_.bank);
    ASSERT_TRUE(GradeWord(*store_, copy, 5, Grade::kEasy, day1, nullptr).ok());

    // Word 2 is taken out and a word added: the same path, other words.
    std::vector<wordbank::Word> words;
    for (const auto& w : bank_.words) {
        if (w.serial != 2) words.push_back(w);
    }
    words.push_back({31, "word31", "", "释义31", "0"});
    // The new bank is built beside the old one and renamed over it: the path stays the same while
    // the words change.
    const std::string replacement = bank_path_ + ".new";
    ASSERT_TRUE(wordbank::CreateBank(replacement, words).ok());
    fs::rename(replacement, bank_path_);
    BankReview edited;
    ASSERT_TRUE(OpenBankReview(*store_, bank_path_, &edited).ok());
    CardState card;
    ASSERT_TRUE(GradeWord(*store_, edited, 5, Grade::kGood, At("2026-01-09T08:00:00Z"), &card)
                    .ok());
    // One grade given on the copy plus this one makes two reviews.
    EXPECT_EQ(card.reviews, 2) << "the original lost the grade given on its copy";
    std::optional<int64_t> next;
    ASSERT_TRUE(NextReviewDay(*store_, edited, &next).ok());
    EXPECT_EQ(next, card.due_day) << "word 2, due long ago, is no longer in the bank";
    // The copy kept its own history and still has word 2.
    BankReview copy_again;
    ASSERT_TRUE(OpenBankReview(*store_, copy_path, &copy_again).ok());
    ASSERT_TRUE(NextReviewDay(*store_, copy_again, &next).ok());
    // The copy still holds word 2, whose again grade set the day after day 1.
    EXPECT_EQ(next, LocalDayNumber(day1) + 1);
}

TEST_F(BankReviewTest, AgainOnABankThatCannotBeWrittenStoresNothingAndSaysWhy) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files; run as a normal user";
    const int64_t day1 = At("2026-01-01T08:00:00Z");
    // Read-only for everyone, so writing the new-word flag that Again needs fails.
    fs::permissions(bank_path_, fs::perms::owner_read | fs::perms::group_read);
    // Two tries show that a failed attempt leaves nothing behind that would change the next.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Status s = GradeWord(*store_, bank_, 7, Grade::kAgain, day1, nullptr);
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.message().find("not stored"), std::string::npos) << s.ToString();
        EXPECT_NE(s.message().find(bank_path_), std::string::npos) << s.ToString();
        std::vector<GradeEntry> log;
        ASSERT_TRUE(store_->GradeLog(bank_.bank, 7, &log).ok());
        EXPECT_TRUE(log.empty());
    }
    // The flag is unchanged and the grade log is empty: the grade is dropped whole when the mark
    // cannot be written.
    EXPECT_EQ(Flag(7), "0");
    // Other grades need no mark and are stored.
    ASSERT_TRUE(GradeWord(*store_, bank_, 8, Grade::kGood, day1, nullptr).ok());
    fs::permissions(bank_path_, fs::perms::owner_write, fs::perm_options::add);
    CardState card;
    // One review after write access returns: neither failed attempt was counted.
    ASSERT_TRUE(GradeWord(*store_, bank_, 7, Grade::kAgain, day1, &card).ok());
    EXPECT_EQ(card.reviews, 1);
    EXPECT_EQ(Flag(7), "1");
}

// 300 graders started at once, as a learner's script or a sync tool may: each waits for the
// others' transactions, none is refused, and every grade is stored with its mark.
TEST_F(BankReviewTest, ThreeHundredGradersAtOnceAllWaitAndNoneIsRefused) {
    constexpr int kGraders = 300;
    const std::string store_path = (dir_ / "review.sqlite").string();
    int start[2];
    // The pipe is a start gate. Children block reading it until every write end is closed.
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kGraders; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(start[1]);
            // The child closed its inherited write end on the previous line; otherwise read would
            // never see end of file.
            char c;
            // read returns 0 at end of file, or -1 on error, and either ends the wait.
            while (::read(start[0], &c, 1) > 0) {
            }
            std::unique_ptr<ReviewStore> store;
            BankReview bank;
            Status s = ReviewStore::Open(store_path, &store);
            if (s.ok()) s = OpenBankReview(*store, bank_path_, &bank);
            if (s.ok()) {
                // Serial 1+i%30 gives each word ten graders. Grades cycle through the four values,
                // and times differ by i seconds so no two are the same.
                s = GradeWord(*store, bank, 1 + i % 30, static_cast<Grade>(1 + i % 4),
                              At("2026-01-01T08:00:00Z") + i, nullptr);
            }
            // The message goes to unbuffered stderr before _exit, which leaves without running the
            // child's copies of exit handlers or flushing stdio buffers.
            if (!s.ok()) std::fprintf(stderr, "grader %d: %s\n", i, s.ToString().c_str());
            ::_exit(s.ok() ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);  // all start now
    // By now the parent has closed both of its ends: the last write end is gone, so every child's
    // read returns at once.
    int refused = 0;
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // A crash or a nonzero exit both count as refused.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++refused;
    }
    EXPECT_EQ(refused, 0);
    int64_t logged = 0;
    for (int32_t serial = 1; serial <= 30; ++serial) {
        std::vector<GradeEntry> log;
        ASSERT_TRUE(store_->GradeLog(bank_.bank, serial, &log).ok());
        logged += static_cast<int64_t>(log.size());
        const bool forgotten = std::any_of(log.begin(), log.end(), [](const GradeEntry& e) {
            return e.grade == Grade::kAgain;
        });
        if (forgotten) {
            EXPECT_EQ(Flag(serial), "1") << serial;
        }
    }
    // Logs summed over all 30 words must hold exactly one entry per grader: none lost, none
    // doubled.
    EXPECT_EQ(logged, kGraders);
}

}  // namespace
}  // namespace lintora::review

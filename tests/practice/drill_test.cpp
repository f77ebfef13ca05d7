// A drill over a real bank and a real review store: what the learner sees and hears, the grade
// each answer stores, and that the schedule is the one 今日复习 makes for the same grades.

#include "practice/drill.h"

#include <gtest/gtest.h>

#include "practice/review_recorder.h"
#include "review/review_test_support.h"
#include "wordbank/bank_writer.h"
#include "wordbank/word_bank_file.h"
#include "wordbank/word_set.h"

namespace lintora::practice {
namespace {

using review::Grade;
using review::testing::At;

// Everything the drill shows and says, as text.
struct RecordingFront : DrillFrontEnd {
    // Logs the question as "ask number/total word", the form the event lists below are compared
    // with.
    void ShowQuestion(const DrillQuestion& q, int32_t number, int32_t total) override {
        events.push_back("ask " + std::to_string(number) + "/" + std::to_string(total) + " " +
                         q.word.word);
    }
    void ShowAnswer(const DrillAnswer& a) override {
        events.push_back("answer " + std::string(review::GradeName(a.grade)));
    }
    // Keeps each stored card state in answer order, so index serial − 1 lines up with the bank's
    // order in the first test.
    void GradeStored(const DrillAnswer&, const review::CardState& after) override {
        stored.push_back(after);
    }
    void ShowSummary(const DrillSummary& s) override {
        events.push_back("summary " + std::to_string(s.right) + "/" + std::to_string(s.slips) +
                         "/" + std::to_string(s.wrong));
    }
    void Say(const std::string& word) override { events.push_back("say " + word); }

    // Shown and spoken events in order; stored card states are kept apart because they are
    // compared field by field.
    std::vector<std::string> events;
    std::vector<review::CardState> stored;
};

// Each test gets a new scratch folder holding a five-word bank and a review store with that bank
// opened in it; every word starts with flag "0", which the tests read back through Flag.
class DrillTest : public review::testing::ScratchFolderTest {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        bank_path_ = (dir_ / "a.wrd").string();
        words_ = {{1, "receive", "", "vt. 收到", "0"},
                  {2, "colour/color", "", "n. 颜色", "0"},
                  {3, "cat", "", "n. 猫", "0"},
                  {4, "journey", "", "n. 旅行", "0"},
                  {5, "run", "", "v. 跑", "0"}};
        ASSERT_TRUE(wordbank::CreateBank(bank_path_, words_).ok());
        ASSERT_TRUE(review::ReviewStore::Open((dir_ / "review.sqlite").string(), &store_).ok());
        ASSERT_TRUE(review::OpenBankReview(*store_, bank_path_, &bank_).ok());
    }

    std::string Flag(int32_t serial) { return review::testing::StoredFlag(bank_path_, serial); }

    std::string bank_path_;
    std::vector<wordbank::Word> words_;
    std::unique_ptr<review::ReviewStore> store_;
    review::BankReview bank_;
    // A fixed clock: the drill's recorder and the second store's GradeWord both read this value,
    // so their due days can be compared exactly.
    int64_t now_ = At("2026-03-01T09:00:00Z");
};

TEST_F(DrillTest, DictationGradesLandInTheStoreAsTodaysReviewWouldStoreThem) {
    RecordingFront front;
    // The clock lambda captures this and returns now_ whenever the recorder asks for the time.
    Drill drill(DrillMode::kDictation, MakeQuestions(DrillMode::kDictation, words_, words_, 1),
                ReviewGradeRecorder(*store_, bank_, [this] { return now_; },
                                    DrillMode::kDictation),
                front);
    // Start asks the first of five questions and, in dictation, says the word at once.
    drill.Start();
    EXPECT_EQ(front.events, (std::vector<std::string>{"ask 1/5 receive", "say receive"}));
    drill.Choose(0);  // not a choice drill
    drill.Continue();  // nothing answered yet
    // Both calls above left the drill where it was, still asking the first question.
    EXPECT_EQ(drill.phase(), Drill::Phase::kAsking);

    drill.Answer(" Receive ");  // exact → good
    drill.Answer("other");      // already answered: ignored
    EXPECT_EQ(drill.answer().grade, Grade::kGood);
    ASSERT_TRUE(drill.Continue().ok());
    drill.HearAgain();          // colour/color, heard twice, then right → hard
    drill.Answer("color");
    EXPECT_EQ(drill.answer().grade, Grade::kHard);
    ASSERT_TRUE(drill.Continue().ok());
    drill.Answer("cut");        // a short word's one letter off → again
    EXPECT_EQ(drill.answer().grade, Grade::kAgain);
    ASSERT_TRUE(drill.Continue().ok());
    drill.Answer("jurney");     // slip → hard, but the learner knew it: 其实我记得
    // judged holds the drill's own verdict; grade is what ChangeGrade may set in its place, and
    // grade is what gets stored, as the log check below shows for journey (good).
    EXPECT_EQ(drill.answer().judged, Grade::kHard);
    drill.ChangeGrade(Grade::kGood);
    ASSERT_TRUE(drill.Continue().ok());
    drill.Answer("ran");        // again, kept
    ASSERT_TRUE(drill.Continue().ok());
    EXPECT_EQ(drill.phase(), Drill::Phase::kFinished);
    // Right, slips, wrong: receive and journey (changed to good) are right, colour/color's hard is
    // the one slip, cat and run are wrong.
    EXPECT_EQ(front.events.back(), "summary 2/1/2");
    std::vector<std::string> look_again;
    for (const auto& w : drill.summary().look_again) look_again.push_back(w.word);
    // Here it holds the three words not graded good, in asking order.
    EXPECT_EQ(look_again, (std::vector<std::string>{"colour/color", "cat", "run"}));
    // Each word is said when asked, once more on request, and again with its answer.
    EXPECT_EQ(std::count(front.events.begin(), front.events.end(), "say colour/color"), 3);

    // The same grades given through 今日复习's path, in a second store, plan the same days.
    std::unique_ptr<review::ReviewStore> other;
    // A separate store over the same bank, so the expected states come from a card history with no
    // drill in it.
    ASSERT_TRUE(review::ReviewStore::Open((dir_ / "other.sqlite").string(), &other).ok());
    review::BankReview other_bank;
    ASSERT_TRUE(review::OpenBankReview(*other, bank_path_, &other_bank).ok());
    // The grades the drill ended with, indexed by serial − 1; journey's is the changed good, not
    // the judged hard.
    const Grade grades[] = {Grade::kGood, Grade::kHard, Grade::kAgain, Grade::kGood,
                            Grade::kAgain};
    // One GradeStored call per word; the ignored second answer and the grade change added none.
    ASSERT_EQ(front.stored.size(), 5u);
    for (int32_t serial = 1; serial <= 5; ++serial) {
        review::CardState expected;
        // Same serial, grade and now_, so any difference below comes from the drill's storing
        // path.
        ASSERT_TRUE(review::GradeWord(*other, other_bank, serial, grades[serial - 1], now_,
                                      &expected)
                        .ok());
        std::optional<review::CardState> card;
        ASSERT_TRUE(store_->Card(bank_.bank, serial, &card).ok());
        ASSERT_TRUE(card.has_value());
        EXPECT_EQ(card->due_day, expected.due_day) << serial;
        EXPECT_EQ(card->interval_days, expected.interval_days) << serial;
        EXPECT_DOUBLE_EQ(card->memory.stability, expected.memory.stability) << serial;
        EXPECT_EQ(front.stored[serial - 1].due_day, expected.due_day) << serial;
        std::vector<review::GradeEntry> log;
        ASSERT_TRUE(store_->GradeLog(bank_.bank, serial, &log).ok());
        // One entry per word: the grade is stored on Continue (where the failing recorder in the
        // last test surfaces), so changing it beforehand replaces it rather than adding one.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].grade, grades[serial - 1]);
        EXPECT_EQ(log[0].mode, "dictation");
    }
    // 忘记 marked cat and run as new words in the bank; the others stay unmarked.
    EXPECT_EQ(Flag(1) + Flag(2) + Flag(3) + Flag(4) + Flag(5), "00101");
}

TEST_F(DrillTest, ChoiceDrillsGradeThePickAndSpellingAsksSilently) {
    RecordingFront front;
    auto questions = MakeQuestions(DrillMode::kReverseChoice, words_, words_, 7);
    // Index of the right option for receive; the wrong pick below is derived from it.
    const size_t right = questions[0].choices.correct;
    Drill choice(DrillMode::kReverseChoice, questions,
                 ReviewGradeRecorder(*store_, bank_, [this] { return now_; },
                                     DrillMode::kReverseChoice),
                 front);
    choice.Start();
    EXPECT_EQ(front.events, std::vector<std::string>{"ask 1/5 receive"})
        << "a word offered among options is not said before the pick";
    choice.Answer("receive");  // not a typed drill
    choice.Choose(9);          // no such option
    EXPECT_EQ(choice.phase(), Drill::Phase::kAsking);
    // The option after the right one, wrapping to 0 at the end, differs from it whenever there are
    // two or more options, so this is a wrong pick whatever the option order.
    choice.Choose((right + 1) % questions[0].choices.options.size());
    EXPECT_EQ(choice.answer().grade, Grade::kAgain);
    ASSERT_TRUE(choice.Continue().ok());
    choice.Choose(questions[1].choices.correct);
    EXPECT_EQ(choice.answer().grade, Grade::kGood);
    ASSERT_TRUE(choice.Continue().ok());
    std::vector<review::GradeEntry> log;
    ASSERT_TRUE(store_->GradeLog(bank_.bank, 1, &log).ok());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].mode, "reverse-choice");
    // The wrong pick graded receive again, and again marks the word new, as it did for cat and run
    // in the dictation test.
    EXPECT_EQ(Flag(1), "1");

    RecordingFront spelling_front;
    // Spelling runs over the same store and bank as the choice drill above.
    Drill spelling(DrillMode::kSpelling, MakeQuestions(DrillMode::kSpelling, words_, words_, 7),
                   ReviewGradeRecorder(*store_, bank_, [this] { return now_; },
                                       DrillMode::kSpelling),
                   spelling_front);
    spelling.Start();
    spelling.HearAgain();  // hearing the word would give the answer away
    EXPECT_EQ(spelling_front.events, std::vector<std::string>{"ask 1/5 receive"});
    spelling.Answer("receive");
    EXPECT_EQ(spelling.answer().grade, Grade::kGood);
    // The word is said only once the answer is given.
    EXPECT_EQ(spelling_front.events.back(), "say receive");
}

TEST_F(DrillTest, AGradeThatCannotBeStoredKeepsTheAnswerOnDisplay) {
    RecordingFront front;
    bool fail = true;
    // Any callable with this signature can record grades; this one fails while fail is true,
    // reading it by reference at each call.
    Drill drill(DrillMode::kSpelling, MakeQuestions(DrillMode::kSpelling, words_, words_, 1),
                [&](const wordbank::Word&, Grade, review::CardState*) {
                    return fail ? Status::IOError("disk full") : Status::Ok();
                },
                front);
    drill.Start();
    drill.Answer("receive");
    EXPECT_FALSE(drill.Continue().ok());
    // A failed store leaves the answer showing and the question number unchanged, so Continue can
    // be retried.
    EXPECT_EQ(drill.phase(), Drill::Phase::kAnswered);
    EXPECT_EQ(drill.number(), 1);
    fail = false;
    // The retry stores the grade and moves on to question 2.
    EXPECT_TRUE(drill.Continue().ok());
    EXPECT_EQ(drill.number(), 2);
}

}  // namespace
}  // namespace lintora::practice

// "今日复习" and "今日复习 MP3" in the window: the dialog driven by keys over a real bank and a
// real review store, and the lesson rendered from exactly today's words.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include "app/dialogs/review_dialog.h"
#include "player/study_player.h"
#include "common/text_encoding.h"
#include "review/bank_review.h"
#include "review/review_test_support.h"
#include "wired_window_fixture.h"
#include "wordbank/word_bank_file.h"

namespace lintora::app::testing {
namespace {

using review::testing::At;

// Each test starts from the time zone pinned to UTC and a stored three-word bank "fruit" in folder
// "daily". bank_ keeps the string AddStoredBank returns; that string is what the window's
// mBankFile holds and what StoredFlag reads.
class ReviewWiringTest : public WiredWindowTest {
  protected:
    void SetUp() override {
        WiredWindowTest::SetUp();
        // Pinned before any window exists, so calendar days in the expected texts do not shift
        // with the host's zone. For example, 2026-01-04 is three days after 2026-01-01T08:00:00Z.
        review::testing::PinTimeZoneToUtc();
        bank_ = AddStoredBank("daily", "fruit", StoredWords(3));  // only banana is marked new
    }

    // Names the window's output "today", which becomes out_dir_/today.mp3 and .lrc. It fixes the
    // review clock at the parsed instant, so every grade and due date in the test uses that one
    // moment. The clock is set before the bank opens.
    std::unique_ptr<Form1> ReviewWindow(const char* now) {
        auto form = MakeWiredWindow("today");
        const int64_t at = At(now);
        form->SetReviewClockForTesting([at] { return at; });
        OpenBank(*form, "daily", "fruit");
        return form;
    }

    // Sends only a key press, no release, with no modifiers, and delivers it synchronously. In the
    // dialog, Space reveals the answer and keys 1 to 4 grade.
    static void Press(QWidget* widget, Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }

    // Reads the stored flag of a word by serial. "1" is the mark a forgotten word gets, "0" is
    // unmarked; the static overload reads any bank.
    std::string Flag(int32_t serial) { return Flag(bank_, serial); }
    static std::string Flag(const std::string& bank, int32_t serial) {
        return review::testing::StoredFlag(bank, serial);
    }

    // A left click on a tree node, as the mouse gives it to the tree.
    static void ClickInTree(Form1& form, const QString& folder, const QString& bank) {
        QTreeWidget* tree = form.T1();
        // Clicks the folder node, then the bank node under it. Each is scrolled into view and
        // pressed at its rectangle's centre in viewport coordinates, sent to the viewport where
        // the tree takes mouse input. processEvents lets the selection handlers run before the
        // next click. The ASSERT returns only from this helper.
        for (QTreeWidgetItem* node : {Node(form, folder), Node(form, folder, bank)}) {
            ASSERT_NE(node, nullptr);
            tree->scrollToItem(node);
            const QPoint at = tree->visualItemRect(node).center();
            const QPoint global = tree->viewport()->mapToGlobal(at);
            QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &press);
            QApplication::sendEvent(tree->viewport(), &release);
            QCoreApplication::processEvents();
        }
    }

    // Set in SetUp and compared with Flag results and the window's open bank.
    std::string bank_;
};

// The learner reviews one bank, opens another in the tree meanwhile (the dialog is modeless)
// and grades 忘记: the reviewed bank's word is marked, the open bank's word with the same
// serial is not, and the window's box shows that word as it is.  Back on the reviewed bank,
// its word shows the mark.
TEST_F(ReviewWiringTest, TheDialogGradesTheBankItWasOpenedOnWhateverTheWindowShows) {
    // A second bank whose serials 1 and 2 collide with the fruit bank's, both unmarked, so a grade
    // written to the wrong bank would show up here as "1".
    const std::string other = AddStoredBank(
        "daily", "rivers", {{1, "river", "", "n. 河", "0"}, {2, "lake", "", "n. 湖", "0"}});
    auto form = ReviewWindow("2026-01-01T08:00:00Z");
    form->show();
    form->MenuReview()->trigger();
    ReviewDialog* dialog = form->review_dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->WordLabel()->text(), "apple");

    // Real mouse clicks move the window to rivers while the dialog stays open; the assertions
    // confirm the switch before any grade is given.
    ClickInTree(*form, "daily", "rivers");
    ASSERT_EQ(form->state().mBankFile, other);
    ASSERT_EQ(form->Label(5)->text(), "river");
    Press(dialog, Qt::Key_Space);
    Press(dialog, Qt::Key_1);  // 忘记 apple, serial 1 of the fruit bank
    EXPECT_EQ(dialog->WordLabel()->text(), "banana");
    EXPECT_EQ(Flag(bank_, 1), "1") << "the reviewed bank's word is marked";
    EXPECT_EQ(Flag(other, 1), "0") << "the word with the same serial in the open bank is not";
    // Check2 mirrors the displayed word's mark, and river stays unmarked because the grade went to
    // fruit.
    EXPECT_FALSE(form->Check2()->isChecked());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();

    ClickInTree(*form, "daily", "fruit");
    ASSERT_EQ(form->Label(5)->text(), "apple");
    // Reopening fruit shows apple with the mark the dialog's grade stored.
    EXPECT_TRUE(form->Check2()->isChecked());
    EXPECT_EQ(Flag(other, 1), "0");

    // Back on the reviewed bank, showing the word the dialog asks: that box follows the grade.
    Press(dialog, Qt::Key_Space);
    Press(dialog, Qt::Key_4);  // banana
    ASSERT_EQ(dialog->WordLabel()->text(), "cherry");
    // Steps the window forward until it shows cherry, the word the dialog now asks. Six tries
    // bound the loop over a three-word bank.
    for (int step = 0; step < 6 && form->Label(5)->text() != "cherry"; ++step) {
        form->Toolbar1_ButtonClick(player::kButtonForward);
    }
    ASSERT_EQ(form->Label(5)->text(), "cherry");
    ASSERT_FALSE(form->Check2()->isChecked());
    Press(dialog, Qt::Key_Space);
    // This grade lands while the window shows the same word, so Check2 updates at once.
    Press(dialog, Qt::Key_1);
    EXPECT_EQ(Flag(bank_, 3), "1");
    EXPECT_TRUE(form->Check2()->isChecked());
    EXPECT_EQ(Flag(other, 2), "0");
}

// Each grade button tells how long its grade lets the word rest, strictly rising; the
// summary names the day of the next review.
TEST_F(ReviewWiringTest, TheButtonsShowEachGradesWaitAndTheSummaryTheNextDay) {
    auto form = ReviewWindow("2026-01-01T08:00:00Z");
    form->MenuReview()->trigger();
    ReviewDialog* dialog = form->review_dialog();
    ASSERT_NE(dialog, nullptr);
    // Captions for apple with no history, each shown as name, key in parentheses, newline, wait.
    // The waits of 1, 2, 3 and 8 days rise with the grade.
    const std::pair<review::Grade, const char*> captions[] = {
        {review::Grade::kAgain, "忘记 (1)\n1天"},
        {review::Grade::kHard, "困难 (2)\n2天"},
        {review::Grade::kGood, "良好 (3)\n3天"},
        {review::Grade::kEasy, "简单 (4)\n8天"},
    };
    for (const auto& [grade, caption] : captions) {
        EXPECT_EQ(dialog->GradeButton(grade)->text(), caption);
    }
    // Reveals and grades apple and banana Easy, then reveals cherry. Grading cherry Good gives the
    // three-day wait from its caption: 2026-01-01 plus 3 is 2026-01-04.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_4, Qt::Key_Space, Qt::Key_4, Qt::Key_Space}) {
        Press(dialog, key);
    }
    Press(dialog, Qt::Key_3);  // cherry, three days
    EXPECT_NE(dialog->DefinitionLabel()->text().indexOf("下次复习：2026-01-04"), -1)
        << dialog->DefinitionLabel()->text().toStdString();
    // No colon anywhere in the summary, so it gives a date without a clock time.
    EXPECT_EQ(dialog->DefinitionLabel()->text().indexOf(":"), -1) << "a day, not a time";
    // Once the session ends, the Easy button keeps only its name and key, with no wait line.
    EXPECT_EQ(dialog->GradeButton(review::Grade::kEasy)->text(), "简单 (4)");
}

TEST_F(ReviewWiringTest, KeysRevealAndGradeAndAForgottenWordIsMarkedNew) {
    auto form = ReviewWindow("2026-01-01T08:00:00Z");
    EXPECT_EQ(form->MenuReview()->text(), "今日复习");
    EXPECT_EQ(form->MenuReview()->shortcut(), QKeySequence("Ctrl+R"));
    EXPECT_FALSE(form->Check2()->isChecked());  // apple on display, not marked
    speech_.spoken.clear();
    form->MenuReview()->trigger();
    ReviewDialog* dialog = form->review_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "今日复习");

    EXPECT_EQ(dialog->ProgressLabel()->text(), "剩余 3 个，已复习 0 个");
    EXPECT_EQ(dialog->WordLabel()->text(), "apple");
    EXPECT_EQ(dialog->DefinitionLabel()->text(), "");
    EXPECT_EQ(speech_.spoken, std::vector<std::string>{"apple"});
    // A grade key before Space is ignored: the word stays and the Good button remains disabled
    // until the answer is revealed.
    Press(dialog, Qt::Key_3);  // no grade before the answer is seen
    EXPECT_EQ(dialog->WordLabel()->text(), "apple");
    EXPECT_FALSE(dialog->GradeButton(review::Grade::kGood)->isEnabled());

    Press(dialog, Qt::Key_Space);
    EXPECT_EQ(dialog->DefinitionLabel()->text(), "n. 苹果");
    EXPECT_FALSE(dialog->PhoneticLabel()->text().isEmpty());
    // Forgetting apple stores "1" for serial 1. Because apple is the displayed word, the window's
    // Check2 turns on too.
    Press(dialog, Qt::Key_1);  // 忘记
    EXPECT_EQ(Flag(1), "1");
    EXPECT_TRUE(form->Check2()->isChecked()) << "the word on display shows its new mark";
    EXPECT_EQ(dialog->ProgressLabel()->text(), "剩余 2 个，已复习 1 个");
    EXPECT_EQ(dialog->WordLabel()->text(), "banana");
    EXPECT_EQ(speech_.spoken, (std::vector<std::string>{"apple", "banana"}));

    // Banana is graded Easy by buttons and cherry Good by keys, which ends the three-word session.
    dialog->RevealButton()->click();
    dialog->GradeButton(review::Grade::kEasy)->click();
    Press(dialog, Qt::Key_Space);
    Press(dialog, Qt::Key_3);
    EXPECT_EQ(dialog->WordLabel()->text(), "今日复习完成");
    EXPECT_NE(dialog->DefinitionLabel()->text().indexOf("共复习 3 个单词，忘记 1 个"), -1)
        << dialog->DefinitionLabel()->text().toStdString();
    // 2026-01-02 is apple's one-day wait from 忘记, the shortest of the three grades given.
    EXPECT_NE(dialog->DefinitionLabel()->text().indexOf("下次复习：2026-01-02"), -1)
        << dialog->DefinitionLabel()->text().toStdString();
    // Banana was marked before the session, and its Easy grade leaves the mark in place.
    EXPECT_EQ(Flag(2), "1") << "a grade never clears a mark";
    EXPECT_EQ(Flag(3), "0");
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();

    // The filter "仅显示生词" now shows apple beside banana.
    form->Check1()->click();
    // With the new-words filter on, the list holds apple and banana, apple first.
    EXPECT_EQ(form->state().mWordCount, 2);
    EXPECT_EQ(form->Label(5)->text(), "apple");

    // Everything was asked today: a second sitting has nothing to ask.
    dialog->close();
    // Lets the close be handled before the filter is turned off again and the menu reopened.
    QCoreApplication::processEvents();
    form->Check1()->click();
    form->MenuReview()->trigger();
    ASSERT_NE(form->review_dialog(), nullptr);
    // All three words were graded at the same fixed clock, so nothing is due again that day.
    EXPECT_EQ(form->review_dialog()->WordLabel()->text(), "今天没有要复习的单词");
}

TEST_F(ReviewWiringTest, TheReviewMp3HoldsExactlyTodaysWords) {
    {
        std::unique_ptr<review::ReviewStore> store;
        ASSERT_TRUE(review::ReviewStore::Open(paths_.sys_dir + "/" + review::kReviewStoreFile,
                                              &store)
                        .ok());
        review::BankReview bank;
        ASSERT_TRUE(review::OpenBankReview(*store, bank_, &bank).ok());
        const int64_t day1 = At("2026-01-01T08:00:00Z");
        ASSERT_TRUE(review::GradeWord(*store, bank, 1, review::Grade::kEasy, day1, nullptr).ok());
        ASSERT_TRUE(review::GradeWord(*store, bank, 2, review::Grade::kAgain, day1, nullptr).ok());
        ASSERT_TRUE(review::GradeWord(*store, bank, 3, review::Grade::kGood, day1, nullptr).ok());
    }
    auto form = ReviewWindow("2026-01-02T10:00:00Z");  // only banana is due
    EXPECT_EQ(form->MenuReviewMp3()->text(), "今日复习 MP3");
    form->MenuReviewMp3()->trigger();
    ASSERT_TRUE(RunUntil([&] { return !form->saver().busy(); }));
    // value_or("") turns an undecodable file into an empty string, which then fails the find
    // assertion below.
    const std::string lyrics = GbkToUtf8(ReadFile(out_dir_ + "/today.lrc")).value_or("");
    const size_t first = lyrics.find("[00:00.00]");
    ASSERT_NE(first, std::string::npos) << lyrics;
    // After the header the lyrics hold banana alone, its definition one step later, so no other
    // word entered the lesson.
    EXPECT_EQ(lyrics.substr(first), "[00:00.00]banana\r\n[00:02.00]n. 香蕉\r\n");
    EXPECT_GT(DecodedSeconds(out_dir_ + "/today.mp3"), 3.0);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
}

// Pins each boundary of the wait text: under 30 days reads in days, 30 starts months (46 reads
// 2个月), and 365 starts years. 497 reads 1.4年, while 3292 and 3640 read 9年 and 10年.
TEST(ReviewDialogText, WaitsReadInDaysMonthsAndYears) {
    const std::pair<int32_t, const char*> waits[] = {
        {1, "1天"},     {29, "29天"},     {30, "1个月"},   {46, "2个月"},  {364, "12个月"},
        {365, "1年"},   {497, "1.4年"},   {3292, "9年"},   {3640, "10年"}, {36500, "100年"},
    };
    for (const auto& [days, text] : waits) {
        EXPECT_EQ(ReviewDialog::IntervalText(days).toStdString(), text) << days;
    }
}

TEST_F(ReviewWiringTest, ADamagedStoreIsNamedAndLeftAsItIs) {
    const std::string store = paths_.sys_dir + "/" + review::kReviewStoreFile;
    // 8192 bytes of 'x' where the store belongs, so opening the store fails as damaged.
    const std::string junk(8192, 'x');
    WriteFile(store, junk);
    auto form = ReviewWindow("2026-01-01T08:00:00Z");
    form->MenuReview()->trigger();
    EXPECT_EQ(form->review_dialog(), nullptr);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("无法开始复习：复习记录文件已损坏，已原样保留（"))
        << messages_[0].toStdString();
    // The damaged file is byte for byte unchanged after the failed start.
    EXPECT_EQ(ReadFile(store), junk);
}

TEST_F(ReviewWiringTest, WithoutAnOpenBankTheMenusAreNotOffered) {
    auto form = MakeWiredWindow();
    // Both menus stay disabled without an open bank. A disabled QAction ignores trigger, so no
    // dialog and no message follow.
    EXPECT_FALSE(form->MenuReview()->isEnabled());
    EXPECT_FALSE(form->MenuReviewMp3()->isEnabled());
    form->MenuReview()->trigger();
    form->MenuReviewMp3()->trigger();
    EXPECT_EQ(form->review_dialog(), nullptr);
    EXPECT_TRUE(messages_.isEmpty());
}

}  // namespace
}  // namespace lintora::app::testing

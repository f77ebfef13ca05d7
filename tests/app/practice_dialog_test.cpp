// "练习" in the window: the dialog shown and driven by key events sent where the keyboard
// focus is, over a real bank and a real review store; and "听写 MP3 与答题纸…".
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/practice_dialog.h"
#include "review/bank_review.h"
#include "review/review_test_support.h"
#include "wired_window_fixture.h"
#include "wordbank/word_bank_file.h"

namespace lintora::app::testing {
namespace {

using review::testing::At;

// Each test gets one stored bank, "daily/words", with five words whose flags all start at "0", so
// any "1" found later was written by the drill.
class PracticeWiringTest : public WiredWindowTest {
  protected:
    void SetUp() override {
        WiredWindowTest::SetUp();
        // The time zone is pinned before any window exists, so review days taken from the fixed
        // clock fall the same way on every host.
        review::testing::PinTimeZoneToUtc();
        // Serial 2 stores two spellings in one entry; the dictation test types one of them and
        // expects a 困难 grade.
        bank_ = AddStoredBank("daily", "words",
                              {{1, "receive", "ri'si:v", "vt. 收到", "0"},
                               {2, "colour/color", "", "n. 颜色", "0"},
                               {3, "cat", "", "n. 猫", "0"},
                               {4, "journey", "", "n. 旅行", "0"},
                               {5, "river", "", "n. 河", "0"}});
    }

    // A fixed review clock and a fixed practice seed give the same day's words and the same choice
    // order on every run. The window is shown because keys only reach an active window.
    std::unique_ptr<Form1> PracticeWindow() {
        auto form = MakeWiredWindow("dictation");
        form->SetReviewClockForTesting([] { return At("2026-02-01T08:00:00Z"); });
        form->SetPracticeSeedForTesting(11);
        OpenBank(*form, "daily", "words");
        form->show();
        return form;
    }

    // Opens the dialog with its key, as the learner does, and waits until it is shown.
    PracticeDialog* OpenWithKey(Form1& form) {
        // Key sends to whatever window is active, so the form must be active before Ctrl+L or the
        // shortcut is lost.
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        Key(Qt::Key_L, Qt::ControlModifier);
        PracticeDialog* dialog = form.practice_dialog();
        EXPECT_NE(dialog, nullptr);
        // A null return lets the caller's ASSERT_NE end the test instead of dereferencing it.
        if (dialog == nullptr) return nullptr;
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        return dialog;
    }

    // Keys as the window system delivers them: to the focus widget of the active window, a
    // shortcut first offered to the window's actions.
    static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), static_cast<Qt::Key>(key), modifiers);
        // Processing events lets the slots a key triggers finish before the test reads the labels.
        QCoreApplication::processEvents();
    }
    static void Type(const QString& text) {
        QTest::keyClicks(static_cast<QWidget*>(nullptr), text);
        QCoreApplication::processEvents();
    }
    static void Enter() { Key(Qt::Key_Return); }

    // Reads the word's flag from the bank file; "1" is what a forgotten word is marked with.
    std::string Flag(int32_t serial) { return review::testing::StoredFlag(bank_, serial); }

    // A new store is opened on every call, so the grades read are those already written to the
    // file under sys_dir.
    std::vector<review::GradeEntry> Log(int32_t serial) {
        std::unique_ptr<review::ReviewStore> store;
        EXPECT_TRUE(
            review::ReviewStore::Open(paths_.sys_dir + "/" + review::kReviewStoreFile, &store).ok());
        review::BankReview bank;
        EXPECT_TRUE(review::OpenBankReview(*store, bank_, &bank).ok());
        std::vector<review::GradeEntry> log;
        EXPECT_TRUE(store->GradeLog(bank.bank, serial, &log).ok());
        return log;
    }

    std::string bank_;
};

TEST_F(PracticeWiringTest, DictationByKeysGradesIntoTheReviewAndMarksAForgottenWord) {
    auto form = PracticeWindow();
    EXPECT_EQ(form->MenuPractice()->text(), "练习");
    EXPECT_EQ(form->MenuPractice()->shortcut(), QKeySequence("Ctrl+L"));
    PracticeDialog* dialog = OpenWithKey(*form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "练习");
    EXPECT_EQ(dialog->WordsBox()->currentText(), "今日复习的单词（5 个）");
    speech_.spoken.clear();
    // Each word takes two Enters: one grades the typed answer and one moves on to the next word.
    Enter();  // 听写 is the first drill
    ASSERT_NE(dialog->drill(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), dialog->AnswerBox());
    EXPECT_EQ(dialog->ProgressLabel()->text(), "第 1 个，共 5 个");
    EXPECT_EQ(speech_.spoken, std::vector<std::string>{"receive"});
    EXPECT_EQ(dialog->PromptLabel()->text().indexOf("receive"), -1) << "the word stays hidden";

    // A misspelling counts as 小错 and is graded 困难 until Y changes the grade to 良好.
    Type("Recieve");  // a slip
    Enter();
    EXPECT_NE(dialog->ResultLabel()->text().indexOf("小错"), -1);
    EXPECT_NE(dialog->GradeLabel()->text().indexOf("困难"), -1);
    EXPECT_EQ(speech_.spoken.back(), "receive") << "said again with the answer";
    Key(Qt::Key_Y);  // 其实我记得
    EXPECT_NE(dialog->GradeLabel()->text().indexOf("良好（已改）"), -1)
        << dialog->GradeLabel()->text().toStdString();
    Enter();

    EXPECT_EQ(speech_.spoken.back(), "colour/color");
    Key(Qt::Key_R, Qt::ControlModifier);  // hear it again
    EXPECT_EQ(speech_.spoken.back(), "colour/color");
    Type("color");
    Enter();
    EXPECT_NE(dialog->GradeLabel()->text().indexOf("困难"), -1);
    Enter();

    // A wrong answer is graded 忘记, and the flag is checked only after the Enter that moves on.
    Type("cut");  // wrong: 忘记 marks cat new in the bank
    Enter();
    EXPECT_NE(dialog->ResultLabel()->text().indexOf("错误"), -1);
    Enter();
    EXPECT_EQ(Flag(3), "1");

    Type("journey");
    Enter();
    Enter();
    // Surrounding spaces and a different case still count as correct, since serial 5 is logged as
    // kGood below.
    Type(" RIVER ");
    Enter();
    Enter();
    EXPECT_EQ(dialog->PromptLabel()->text(), "练习完成");
    const QString summary = dialog->ResultLabel()->text();
    // The tally counts receive as the slip and cat as the error; colour/color counts as correct
    // although it was graded 困难, and it is still listed to look at again.
    EXPECT_NE(summary.indexOf("正确 3 个，小错 1 个，错误 1 个"), -1) << summary.toStdString();
    EXPECT_NE(summary.indexOf("再看看：colour/color，cat"), -1) << summary.toStdString();

    // Each checked serial has exactly one log entry. Receive shows the changed grade, not the
    // slip's first one.
    const std::pair<int32_t, review::Grade> grades[] = {{1, review::Grade::kGood},
                                                        {2, review::Grade::kHard},
                                                        {3, review::Grade::kAgain},
                                                        {5, review::Grade::kGood}};
    for (const auto& [serial, grade] : grades) {
        const auto log = Log(serial);
        ASSERT_EQ(log.size(), 1u) << serial;
        EXPECT_EQ(log[0].grade, grade) << serial;
        EXPECT_EQ(log[0].mode, "dictation");
    }
    // Only cat, the word answered wrongly, is marked new.
    EXPECT_EQ(Flag(1) + Flag(2) + Flag(4) + Flag(5), "0000");
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
}

TEST_F(PracticeWiringTest, ChoiceByNumberKeysOverTheRange) {
    auto form = PracticeWindow();
    PracticeDialog* dialog = OpenWithKey(*form);
    ASSERT_NE(dialog, nullptr);
    // Index 2 of the mode box is 选择, and index 1 of the word box is the whole current range.
    dialog->ModeBox()->setCurrentIndex(2);   // 选择
    dialog->WordsBox()->setCurrentIndex(1);  // 当前范围
    EXPECT_EQ(dialog->WordsBox()->currentText(), "当前范围（5 个）");
    speech_.spoken.clear();
    Enter();
    ASSERT_NE(dialog->drill(), nullptr);
    EXPECT_EQ(dialog->PromptLabel()->text(), "receive");
    EXPECT_EQ(speech_.spoken, std::vector<std::string>{"receive"}) << "shown and said";
    Key(Qt::Key_R);
    EXPECT_EQ(speech_.spoken.size(), 2u);
    const auto& q = *dialog->drill()->current();
    ASSERT_EQ(q.choices.options.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dialog->ChoiceButton(i)->text(),
                  QString("%1. %2").arg(i + 1).arg(QString::fromStdString(q.choices.options[i].definition)));
    }
    // Takes the option after the correct one, wrapping at four: with correct option 3 it picks 0,
    // and Key_1 + 0 presses 1.
    const size_t wrong = (q.choices.correct + 1) % 4;
    Key(Qt::Key_1 + static_cast<int>(wrong));
    EXPECT_NE(dialog->ResultLabel()->text().indexOf("错误"), -1);
    EXPECT_NE(dialog->GradeLabel()->text().indexOf("忘记"), -1);
    // A second pick on an answered question must leave the result and the log unchanged.
    Key(Qt::Key_1 + static_cast<int>(wrong));  // answered already: ignored
    Enter();
    // A wrong pick in the choice drill also marks the word new, and it is logged with mode
    // "choice".
    EXPECT_EQ(Flag(1), "1");
    EXPECT_EQ(Log(1).at(0).mode, "choice");
    const size_t right = dialog->drill()->current()->choices.correct;
    Key(Qt::Key_1 + static_cast<int>(right));
    EXPECT_NE(dialog->ResultLabel()->text().indexOf("正确"), -1);
    Enter();
    EXPECT_EQ(Log(2).at(0).grade, review::Grade::kGood);
}

TEST_F(PracticeWiringTest, DictationFilesFromTheFileMenu) {
    auto form = PracticeWindow();
    EXPECT_EQ(form->MenuDictation()->text(), "听写 MP3 与答题纸…");
    form->MenuDictation()->trigger();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
    for (const char* extension : {".mp3", ".lrc", ".pdf"}) {
        EXPECT_TRUE(Exists(out_dir_ + "/dictation" + extension)) << extension;
    }
    // The decoded audio must last more than 10 s, that is over 2 s for each of the five words.
    EXPECT_GT(DecodedSeconds(out_dir_ + "/dictation.mp3"), 5 * 2.0);
}

// With no bank open both actions are disabled, and triggering a disabled QAction does nothing, so
// no dialog or message appears.
TEST_F(PracticeWiringTest, WithoutAnOpenBankTheMenusAreNotOffered) {
    auto form = MakeWiredWindow();
    EXPECT_FALSE(form->MenuPractice()->isEnabled());
    EXPECT_FALSE(form->MenuDictation()->isEnabled());
    form->MenuPractice()->trigger();
    form->MenuDictation()->trigger();
    EXPECT_EQ(form->practice_dialog(), nullptr);
    EXPECT_TRUE(messages_.isEmpty());
}

}  // namespace
}  // namespace lintora::app::testing

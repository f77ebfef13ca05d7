/*
 * Drives the card-making dialog Form2 through MakeWordCards, using an in-memory bank of five words
 * with serials 10 to 50 and a FakeStudyView that records captions and messages. Stubbed
 * folder-browse and yes/no hooks log their inputs and return preset answers. Tests click Command1
 * (confirm), Command2 (browse) and Command3 (cancel) directly, then read the files written under a
 * per-test temporary folder. Dialogs that finish a pass are deleted later, so tests flush
 * DeferredDelete events before opening a new dialog or checking that one is gone.
 */
#include "cards/dialog/form2.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <map>

#include "card_test_support.h"
#include "support/fake_study_view.h"
#include "wordbank/word_bank_file.h"

namespace lintora::cards {
namespace {

namespace fs = std::filesystem;
using wordbank::Control;

using FakeView = lintora::testing::FakeStudyView;

class Form2Test : public ::testing::Test {
  protected:
    // Builds one QApplication for the whole suite on the offscreen platform, so widgets work
    // without a display. argc and argv are static because QApplication keeps referring to them for
    // as long as it lives.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 3;
            static char a0[] = "form2_test", a1[] = "-platform", a2[] = "offscreen";
            static char* argv[] = {a0, a1, a2, nullptr};
            new QApplication(argc, argv);
        }
    }

    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lintora_form2_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // Both card folders exist from the start, so tests can write into them or browse to them.
        fs::create_directories(dir_ / "small");
        fs::create_directories(dir_ / "large");
        std::vector<wordbank::Word> words;
        // Serials 10, 20, 30, 40 and 50 become the file names 0010.jpg to 0050.jpg and put 50 in
        // the range-end box.
        for (int i = 1; i <= 5; ++i) words.push_back({i * 10, "w", "", "", "0"});
        ASSERT_TRUE(state_.gWordSet
                        .Open(wordbank::WholeBankQuery(),
                              std::make_shared<wordbank::MemoryWordTable>(words))
                        .ok());
        // The word count must match the bank; a count of 0 makes MakeWordCards open no dialog.
        state_.mWordCount = 5;
    }
    void TearDown() override {
        // Deletes dialogs that closed during the test before their folder is removed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fs::remove_all(dir_);
    }

    // The browse hook records the folder it starts from and returns chosen. The question hook
    // records the text and returns answer_, so a test can script a yes or a no.
    Form2* Open(std::string chosen = "") {
        return MakeWordCards(
            nullptr, state_, view_, {},
            [this, chosen](QWidget*, const std::string& start) {
                browse_starts_.push_back(start);
                return chosen;
            },
            [this](QWidget*, const QString& question) {
                questions_.push_back(question.toStdString());
                return answer_;
            });
    }

    // The names are sorted, so comparisons do not depend on the order the directory lists them in.
    std::vector<std::string> Files(const std::string& sub) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ / sub)) {
            names.push_back(e.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    wordbank::StudyState state_;
    FakeView view_;
    std::vector<std::string> browse_starts_;
    std::vector<std::string> questions_;  // the questions asked, answered with answer_
    bool answer_ = true;
};

TEST_F(Form2Test, OpensWithTheDesignedLayoutAndDefaults) {
    Form2* f = Open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("制作单词卡片"));
    EXPECT_EQ(f->size(), QSize(332, 141));
    EXPECT_EQ(f->Text1->geometry(), QRect(8, 36, 245, 21));
    EXPECT_EQ(f->Command2->geometry(), QRect(260, 36, 49, 21));
    EXPECT_EQ(f->Command1->geometry(), QRect(160, 104, 81, 25));
    EXPECT_EQ(f->Command3->geometry(), QRect(244, 104, 81, 25));
    EXPECT_EQ(f->Command2->text(), QStringLiteral("浏览"));
    EXPECT_EQ(f->Command1->text(), QStringLiteral("确  定"));
    EXPECT_EQ(f->Command3->text(), QStringLiteral("取  消"));
    EXPECT_TRUE(f->Option2->isChecked());
    EXPECT_EQ(f->Option2->text(), QStringLiteral("较小尺寸"));
    EXPECT_EQ(f->Label2->text(), QStringLiteral("保存文件夹"));
    // Tabbing from the folder box goes straight to the confirm button.
    EXPECT_EQ(f->Text1->nextInFocusChain(), f->Command1);

    // The folder text ends in a separator; the path box gets the same folder without it.
    const std::string folder = DefaultCardFolder(false);
    EXPECT_EQ(f->Text1->text().toStdString(), folder + "/");
    EXPECT_EQ(view_.Caption(Control::Text3), folder);
    EXPECT_EQ(f->Text1->cursorPosition(), f->Text1->text().size());
    EXPECT_EQ(view_.Caption(Control::Text2), "50");  // the range-end box: the last card's serial

    // A second command brings the same dialog forward, its choices kept.
    f->Option1->setChecked(true);
    // While the dialog is open, a second command returns the same pointer, and Option1 stays
    // checked.
    EXPECT_EQ(Open(), f);
    EXPECT_TRUE(f->Option1->isChecked());
    // Cancel closes the dialog so teardown finds no open window.
    f->Command3_Click();
}

TEST_F(Form2Test, DoubleSlashesAreSingleOnlyForTheSmallCardFolder) {
    Form2* f = Open();
    f->Text1->setText(QStringLiteral("/a//b///c"));
    // Each pair of slashes becomes one, working left to right without overlap. A triple therefore
    // leaves two: "/a//b///c" becomes "/a/b//c". The folder box keeps the text as typed.
    EXPECT_EQ(view_.Caption(Control::Text3), "/a/b//c");
    EXPECT_EQ(f->Text1->text(), QStringLiteral("/a//b///c"));
    f->Command3_Click();
}

TEST_F(Form2Test, BrowsePutsTheChosenFolderTrimmedAndCancelKeepsTheText) {
    // The browse hook returns the folder padded with spaces; the box and the path caption both
    // receive it trimmed.
    Form2* f = Open("  " + (dir_ / "small").string() + " ");
    f->Command2_Click();
    EXPECT_EQ(f->Text1->text().toStdString(), (dir_ / "small").string());
    EXPECT_EQ(view_.Caption(Control::Text3), (dir_ / "small").string());
    f->Command3_Click();

    // An empty answer from browse leaves the typed folder as it was.
    Form2* g = Open("");
    const QString before = g->Text1->text();
    g->Command2_Click();
    EXPECT_EQ(g->Text1->text(), before);
    g->Command3_Click();
}

TEST_F(Form2Test, ConfirmWritesSmallCardsToThePathBoxAndLargeOnesToTheFolderText) {
    Form2* f = Open();
    f->Text1->setText(QString::fromStdString((dir_ / "small").string()));
    f->Command1_Click();
    EXPECT_EQ(f->last_pass().written, 5);
    EXPECT_EQ(Files("small").size(), 5u);
    // Lets the dialog that finished its pass be deleted, so the next Open builds a fresh one with
    // default choices.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Form2* g = Open();
    EXPECT_TRUE(g->Option2->isChecked()) << "a new dialog starts from the defaults";
    // A doubled separator reaches the large cards as typed, which the system reads as one.
    g->Text1->setText(QString::fromStdString(dir_.string() + "//large"));
    g->Option1->setChecked(true);
    g->Command1_Click();
    // File names are the serial padded to four digits, plus ".jpg".
    EXPECT_EQ(Files("large"), (std::vector<std::string>{"0010.jpg", "0020.jpg", "0030.jpg",
                                                        "0040.jpg", "0050.jpg"}));
    // 220 pixels is the large card's width.
    EXPECT_EQ(testing::Decode((dir_ / "large" / "0010.jpg").string()).width(), 220);
}

// Cards of a second bank into the folder of the first: asked first, replaced only on yes.
TEST_F(Form2Test, CardsAlreadyInTheFolderAreReplacedOnlyAfterAYes) {
    Form2* f = Open();
    f->Text1->setText(QString::fromStdString((dir_ / "small").string()));
    f->Command1_Click();
    ASSERT_EQ(Files("small").size(), 5u);
    EXPECT_TRUE(questions_.empty()) << "an empty folder needs no question";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto read = [&](const char* name) {
        std::ifstream in(dir_ / "small" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Keeps the first bank's bytes so the test can tell later whether the card was replaced.
    const std::string first_bank_card = read("0010.jpg");

    // The second bank: serials 10 and 20 are taken by the first bank's cards, 60 is not.
    std::vector<wordbank::Word> words = {
        {10, "second", "", "", "0"}, {20, "bank", "", "", "0"}, {60, "new", "", "", "0"}};
    ASSERT_TRUE(state_.gWordSet
                    .Open(wordbank::WholeBankQuery(),
                          std::make_shared<wordbank::MemoryWordTable>(words))
                    .ok());
    state_.mWordCount = 3;
    Form2* g = Open();
    g->Text1->setText(QString::fromStdString((dir_ / "small").string()));
    answer_ = false;
    g->Command1_Click();
    // Only serials 10 and 20 are already on disk, so the question counts 2. After a no, nothing is
    // written and the dialog stays open.
    EXPECT_EQ(questions_, std::vector<std::string>{"已有 2 张卡片，要替换吗？"});
    EXPECT_TRUE(g->isVisible()) << "a no leaves the dialog open for another folder";
    EXPECT_EQ(Files("small").size(), 5u);
    EXPECT_EQ(read("0010.jpg"), first_bank_card);

    answer_ = true;
    g->Command1_Click();
    // The second confirm asks again and, after a yes, writes all three cards: 10 and 20 are
    // replaced and 60 is added, giving six files.
    EXPECT_EQ(questions_.size(), 2u);
    EXPECT_EQ(g->last_pass().written, 3);
    EXPECT_EQ(Files("small").size(), 6u);
    EXPECT_NE(read("0010.jpg"), first_bank_card);
}

// Pending events run between cards, so the menu command and the dialog's own close can arrive
// while a pass runs: the dialog must stay hidden and alive until the pass has unloaded it.
TEST_F(Form2Test, CommandDuringAPassNeitherShowsNorUnloadsTheRunningDialog) {
    Form2* f = Open();
    const QPointer<Form2> alive(f);
    f->Text1->setText(QString::fromStdString((dir_ / "small").string()));
    bool ran = false;
    // The zero-delay timer fires from inside the pass, which processes pending events between
    // cards. Opening again, cancelling and closing there must neither show the dialog nor delete
    // it.
    QTimer::singleShot(0, [&] {
        ran = true;
        Form2* again = Open();
        EXPECT_EQ(again, f);
        EXPECT_FALSE(f->isVisible());
        f->Command3_Click();
        f->close();
    });
    f->Command1_Click();
    EXPECT_TRUE(ran);
    // The pass still writes all five cards despite the cancel and close it received.
    EXPECT_EQ(f->last_pass().written, 5);
    EXPECT_EQ(Files("small").size(), 5u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // QPointer becomes null once the dialog is deleted, which shows the pass itself disposed of
    // the dialog after it finished.
    EXPECT_TRUE(alive.isNull()) << "the pass unloads the dialog when it ends";
}

TEST_F(Form2Test, BrowseOpensAtTheFolderInTheBox) {
    Form2* f = Open((dir_ / "small").string());
    f->Text1->setText(QString::fromStdString((dir_ / "large").string()));
    f->Command2_Click();
    f->Command2_Click();
    // Each browse starts from the box's current text. The first starts from the typed large
    // folder; the second starts from the small folder that the first browse put in the box.
    EXPECT_EQ(browse_starts_,
              (std::vector<std::string>{(dir_ / "large").string(), (dir_ / "small").string()}));
    f->Command3_Click();
}

// A folder that does not exist yet is made; one that cannot be written is reported with the
// number of cards written and the reason, in Chinese.
TEST_F(Form2Test, PassMakesAMissingFolderAndReportsCardsItCouldNotWrite) {
    Form2* f = Open();
    // Neither "new" nor "cards" exists yet, so two folder levels must be made.
    const fs::path fresh = dir_ / "new" / "cards";
    f->Text1->setText(QString::fromStdString(fresh.string()));
    f->Command1_Click();
    EXPECT_EQ(f->last_pass().written, 5);
    EXPECT_EQ(fs::exists(fresh / "0010.jpg"), true);
    EXPECT_TRUE(view_.messages.empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A file where the folder should be: no folder can be made, no card written.
    std::ofstream((dir_ / "blocker").string()) << "x";
    Form2* g = Open();
    g->Text1->setText(QString::fromStdString((dir_ / "blocker" / "cards").string()));
    g->Command1_Click();
    EXPECT_EQ(g->last_pass().written, 0);
    ASSERT_EQ(view_.messages.size(), 1u);
    // rfind(prefix, 0) == 0 tests for a prefix: the message starts with the count of 0 out of 5
    // and the reason, and the system's detail follows.
    EXPECT_EQ(view_.messages[0].rfind("只写入了 0 张单词卡片（共 5 张）：路径中有一项不是文件夹（", 0),
              0u)
        << view_.messages[0];
}

TEST_F(Form2Test, EmptySelectionOpensNoDialog) {
    // With no words selected, MakeWordCards returns nullptr instead of a dialog.
    state_.mWordCount = 0;
    EXPECT_EQ(Open(), nullptr);
}

}  // namespace
}  // namespace lintora::cards

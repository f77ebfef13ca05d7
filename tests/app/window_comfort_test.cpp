// The window's place and text fit, what it remembers between runs, and importing a word list.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>

#include "app/window/fit_text.h"
#include "app/startup/remembered_state.h"
#include "wired_window_fixture.h"

namespace lintora::app::testing {
namespace {

class WindowComfortTest : public WiredWindowTest {
  protected:
    // Looks one menu level deep for the import entry by its exact text, ellipsis included. It
    // returns nullptr when none matches, which the import test asserts against.
    QAction* ImportCommand(Form1& form) {
        for (QAction* menu : form.menuBar()->actions()) {
            // Bar actions without a menu are skipped, since menu() is null for them.
            if (!menu->menu()) continue;
            for (QAction* item : menu->menu()->actions()) {
                if (item->text() == "导入词表…") return item;
            }
        }
        return nullptr;
    }
};

TEST_F(WindowComfortTest, LoadCentresTheWindowAtItsFixedSize) {
    auto form = MakeWiredWindow();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = form->frameGeometry();
    EXPECT_EQ(form->width(), 529);
    // Frame position is compared with half the spare screen space within 1 px. This allows the
    // rounding of an odd difference; for example, (1920 - 531) / 2 gives 694 with integer
    // division.
    EXPECT_NEAR(frame.x() - screen.x(), (screen.width() - frame.width()) / 2, 1);
    EXPECT_NEAR(frame.y() - screen.y(), (screen.height() - frame.height()) / 2, 1);
}

// Label7 keeps its design size: a long definition is shown smaller (not below 11 px), a very
// long one is also cut with "…"; the whole text stays the definition the rules read.
TEST_F(WindowComfortTest, LongDefinitionsFitTheDefinitionLabel) {
    auto form = MakeWiredWindow();
    QLabel* label = form->Label(7);
    // Taken before any caption is set. Every case must leave the label at this size.
    const QSize design = label->size();
    struct Case {
        const char* name;
        QString text;
        bool smaller;
        bool cut;
    };
    const Case cases[] = {
        {"short", "n. 苹果", false, false},
        {"four lines at the design size", QString(60, QChar(0x82F9)), true, false},
        {"too long for any readable size", QString(400, QChar(0x82F9)), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->SetCaption(wordbank::Control::Label7, c.text.toStdString());
        EXPECT_EQ(label->size(), design);
        EXPECT_TRUE(WrappedTextFits(label->text(), label->font(), label->contentsRect().size()));
        EXPECT_EQ(label->font().pixelSize() < 14, c.smaller) << label->font().pixelSize();
        EXPECT_GE(label->font().pixelSize(), 11);
        EXPECT_EQ(label->text().endsWith("…"), c.cut);
        EXPECT_EQ(form->Caption(wordbank::Control::Label7), c.text.toStdString());
    }
}

// The last bank with its range and filter, the speed and the window's place come back on the
// next start; a bank that is gone is not opened again and says nothing.
TEST_F(WindowComfortTest, TheNextRunTakesUpWhereTheLastLeft) {
    // The first run sets speed 1.5, range 2–5 and new words only, moves the window, and exits. The
    // second run must restore each of these.
    const std::string bank = AddStoredBank("daily", "fruit", StoredWords(5));
    {
        auto form = MakeWiredWindow();
        OpenBank(*form, "daily", "fruit");
        TypeSpeed(*form, "1.5");
        form->Text1()->setText("2");
        form->Text2()->setText("5");
        form->Check1()->click();  // new words only: words 2 and 4
        form->move(40, 50);
        form->ExitProgram();
    }
    {
        auto form = MakeWiredWindow();
        EXPECT_EQ(form->state().mBankFile, bank);
        // The marker byte reads 1 rather than the 0 that AddBank writes into a fresh header, so
        // the second start opened the bank again rather than only remembering its path.
        EXPECT_EQ(MarkerByte(bank), 1);
        EXPECT_EQ(form->Text1()->text(), "2");
        EXPECT_EQ(form->Text2()->text(), "5");
        EXPECT_TRUE(form->Check1()->isChecked());
        EXPECT_EQ(form->state().mWordCount, 2);
        EXPECT_EQ(form->Label(5)->text(), "banana");
        EXPECT_EQ(form->Combo1()->currentText(), "1.5");
        // A speed of 1.5 seconds becomes a Timer(1) interval of 1500 ms.
        EXPECT_EQ(form->Timer(1).interval(), 1500);
        EXPECT_EQ(form->pos(), QPoint(40, 50));
        EXPECT_FALSE(form->state().mRangeChanged);
        form->ExitProgram();
    }
    // With the bank file deleted, the third start opens no bank and shows no message, yet the
    // speed still comes back.
    QFile::remove(QString::fromStdString(bank));
    auto form = MakeWiredWindow();
    EXPECT_TRUE(form->state().mBankFile.empty());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
    EXPECT_EQ(form->Combo1()->currentText(), "1.5");
}

TEST_F(WindowComfortTest, ImportMakesABankInTheNewBanksFolderAndOpensIt) {
    AddStoredBank("daily", "fruit", StoredWords(2));
    const std::string good = out_dir_ + "/我的单词.csv";
    WriteFile(good, "word,phonetic,definition\napple,ˈæpl,n. 苹果\nkiwi,,n. 猕猴桃\n");
    const std::string bad = out_dir_ + "/bad.tsv";
    WriteFile(bad, "word\tphonetic\tdefinition\tflag\nok\t\tfine\t0\n\t\tno word\t0\nx\t\ty\t7\n");

    auto form = MakeWiredWindow();
    std::vector<std::string> asked_names;
    std::string list = good;
    // The name is given with surrounding spaces, yet the bank is made as 我的单词.wrd. The suggested
    // name is the list's file name without its extension.
    std::string name = "  我的单词 ";
    Form1::DialogHooks hooks;
    // The hooks capture list and name by reference, so reassigning list makes the next trigger
    // import a different file.
    hooks.open_path = [&](const std::string&) { return std::optional<std::string>(list); };
    hooks.ask_text = [&](const std::string&, const std::string& suggested) {
        asked_names.push_back(suggested);
        return std::optional<std::string>(name);
    };
    // Always answers "no". The third import, which would replace the existing bank, therefore
    // leaves it as it was.
    hooks.yes_no = [](const std::string&) { return false; };
    form->SetDialogHooksForTesting(hooks);
    QAction* command = ImportCommand(*form);
    ASSERT_NE(command, nullptr);

    command->trigger();
    // Imported banks go into 新增词库 under the word folder, named after the given name. The new bank
    // is then opened, which the following checks confirm.
    const std::string made = paths_.WordDir() + "/新增词库/我的单词.wrd";
    EXPECT_EQ(asked_names, std::vector<std::string>{"我的单词"});
    EXPECT_EQ(form->state().mBankFile, made);
    EXPECT_EQ(form->state().mWordCount, 2);
    EXPECT_EQ(form->Label(5)->text(), "apple");
    EXPECT_NE(Node(*form, "新增词库", "我的单词"), nullptr);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();

    // Bad lines are named, nothing is written; an existing bank is replaced only when the
    // learner says so.
    const std::string before = ReadFile(made);
    list = bad;
    command->trigger();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("无法导入词表：")) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains("line 3") && messages_[0].contains("line 4"))
        << messages_[0].toStdString();
    list = good;
    command->trigger();
    EXPECT_EQ(ReadFile(made), before);
    // A refused replace adds no message, so the count stays at the one from the bad list.
    EXPECT_EQ(messages_.size(), 1) << "a no is no failure";
    EXPECT_EQ(form->state().mBankFile, made) << "the open bank stays open";
}

}  // namespace
}  // namespace lintora::app::testing

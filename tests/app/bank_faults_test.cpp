// Banks that cannot be opened, files that are no banks, and names that are not UTF-8.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>

#include "wired_window_fixture.h"

namespace lintora::app::testing {
namespace {

class BankFaultsTest : public WiredWindowTest {
  protected:
    // Every action that works on the open bank.
    static void ExpectBankActionsEnabled(Form1& form, bool enabled) {
        for (int button : {1, 4, 5}) EXPECT_EQ(form.ToolButton(button)->isEnabled(), enabled);
        for (QAction* item : {form.MenuCards(), form.MenuWordList(), form.MenuQuickMp3(),
                              form.MenuKvtml(), form.MenuReview(), form.MenuReviewMp3()}) {
            EXPECT_EQ(item->isEnabled(), enabled) << item->text().toStdString();
        }
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form.Text1(), form.Text2(), form.Check1(), form.Command(2)}) {
            EXPECT_EQ(control->isEnabled(), enabled) << control->metaObject()->className();
        }
    }
    static bool IsChineseFirst(const QString& text) {
        return !text.isEmpty() && text[0].script() == QChar::Script_Han;
    }
};

TEST_F(BankFaultsTest, NothingThatNeedsABankIsOfferedBeforeOneIsOpen) {
    AddStoredBank("daily", "fruit", StoredWords(5));
    auto form = MakeWiredWindow();
    ExpectBankActionsEnabled(*form, false);
    OpenBank(*form, "daily", "fruit");
    ExpectBankActionsEnabled(*form, true);
}

// After a bank that fails to open, nothing of the bank before it is left to play: the counts
// are 0, the range reads "1 至 0", the player commands do nothing, and a notice says why.  A
// file that is no Jet 4.0 database keeps every byte, its marker byte included.
TEST_F(BankFaultsTest, AFileThatIsNoBankLeavesAnEmptySelectionAndIsNeverWritten) {
    AddStoredBank("daily", "fruit", StoredWords(5));
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string jet3(64, '\0');
    jet3.replace(4, 16, std::string("Standard Jet DB", 16));  // version 0: Jet 3
    const Case cases[] = {
        {"text", "34 this is a word list, not a bank\n"},
        {"jet3", jet3},
        {"cut", std::string("\x00\x34\x00\x00Standard", 12)},
    };
    for (const Case& c : cases)
        WriteFile((WordDir() + "/daily/").toStdString() + c.name + ".wrd", c.bytes);

    auto form = MakeWiredWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (WordDir() + "/daily/").toStdString() + c.name + ".wrd";
        OpenBank(*form, "daily", "fruit");
        ASSERT_EQ(form->state().mWordCount, 5);
        messages_.clear();

        Click(*form, Node(*form, "daily", c.name));
        speech_.spoken.clear();
        EXPECT_EQ(form->state().mWordCount, 0);
        EXPECT_EQ(form->Text1()->text(), "1");
        EXPECT_EQ(form->Text2()->text(), "0");
        EXPECT_EQ(form->Label(5)->text(), "");
        ASSERT_EQ(messages_.size(), 1);
        EXPECT_TRUE(messages_[0].startsWith("无法打开词库：")) << messages_[0].toStdString();
        // In Chinese; the technical detail, if any, follows in brackets.
        const QString why = messages_[0].mid(QString("无法打开词库：").size());
        EXPECT_TRUE(IsChineseFirst(why)) << why.toStdString();
        ExpectBankActionsEnabled(*form, false);
        for (int button : {1, 4, 5}) form->ToolButton(button)->trigger();
        EXPECT_FALSE(form->Timer(1).isActive());
        EXPECT_FALSE(form->Timer(2).isActive());
        EXPECT_EQ(form->Label(5)->text(), "");
        EXPECT_TRUE(speech_.spoken.empty());
        EXPECT_EQ(ReadFile(path), c.bytes);
    }
    form->ExitProgram();
    for (const Case& c : cases) {
        EXPECT_EQ(ReadFile((WordDir() + "/daily/").toStdString() + c.name + ".wrd"), c.bytes);
    }
}

// Folders and banks unpacked from archives made on Chinese systems carry GBK names: the tree
// shows them readable and opens the file by its own bytes.
TEST_F(BankFaultsTest, GbkNamedFoldersAndBanksShowReadableAndOpen) {
    const std::string folder = "\xB3\xF5\xD6\xD0";  // 初中 in GBK
    const std::string bank = "\xB4\xCA\xBB\xE3";    // 词汇 in GBK
    const std::string dir = paths_.WordDir() + "/" + folder;
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(wordbank::CreateBank(dir + "/" + bank + ".wrd", StoredWords(3)).ok());
    AddStoredBank("cet4", "unit1", StoredWords(2));

    auto form = MakeWiredWindow();
    OpenBank(*form, "初中", "词汇");
    EXPECT_EQ(form->state().mWordCount, 3);
    EXPECT_EQ(form->Label(5)->text(), "apple");
    EXPECT_EQ(ReadFile(dir + "/" + bank + ".wrd")[1], '\1');
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
    // The range is applied to the same file.
    form->Text2()->setText("2");
    form->ApplyRange();
    EXPECT_EQ(form->state().mWordCount, 2);
    OpenBank(*form, "cet4", "unit1");
    EXPECT_EQ(ReadFile(dir + "/" + bank + ".wrd")[1], '\0');
    // The temporary folder's own clean-up cannot remove names that are not UTF-8.
    form.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lintora::app::testing

// Bank tree clicks and bank switching through the main window.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "window_fixture.h"

namespace lintora::app::testing {
namespace {

// Uses the plain window fixture unchanged.
class BankSwitchTest : public WindowTest {};

// Only sub-folders of the word folder become top-level nodes, ordered cet4, 小学, 新增词库. The
// loose.wrd at the top is not listed, and 新增词库 appears even with no banks. Inside 小学 the
// lower-case .wrd is dropped from b, but a.WRD keeps its extension and comes first. Folders start
// collapsed, and both folders and banks carry icons.
TEST_F(BankSwitchTest, TreeListsSubFoldersAndTheirBanksOnly) {
    AddBank("小学", "b.wrd", Words(1));
    AddBank("小学", "a.WRD", Words(1));
    AddBank("cet4", "unit1.wrd", Words(1));
    QDir().mkpath(WordDir() + "/新增词库");
    QFile loose(WordDir() + "/loose.wrd");
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
    loose.close();

    auto form = MakeWindow();
    QTreeWidget* tree = form->T1();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "cet4");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "小学");
    EXPECT_EQ(tree->topLevelItem(2)->text(0), "新增词库");
    EXPECT_EQ(tree->topLevelItem(2)->childCount(), 0);
    QTreeWidgetItem* primary = tree->topLevelItem(1);
    ASSERT_EQ(primary->childCount(), 2);
    EXPECT_EQ(primary->child(0)->text(0), "a.WRD");
    EXPECT_EQ(primary->child(1)->text(0), "b");
    EXPECT_FALSE(primary->isExpanded());
    EXPECT_FALSE(primary->icon(0).isNull());
    EXPECT_FALSE(primary->child(0)->icon(0).isNull());
}

// A folder click only toggles expansion: no bank path is set, the range box stays disabled and
// nothing is spoken.
TEST_F(BankSwitchTest, FolderClickTogglesAndOpensNothing) {
    AddBank("cet4", "unit1.wrd", Words(3));
    auto form = MakeWindow();
    QTreeWidgetItem* folder = Node(*form, "cet4");
    Click(*form, folder);
    EXPECT_TRUE(folder->isExpanded());
    Click(*form, folder);
    EXPECT_FALSE(folder->isExpanded());
    EXPECT_TRUE(form->state().mBankFile.empty());
    EXPECT_FALSE(form->Text1()->isEnabled());
    EXPECT_TRUE(speech_.spoken.empty());
}

// Rows are stored as zebra, apple, cat, yet apple (serial 1) is shown first, so the bank is read
// in serial order. Timer 1 is started before the click to show that opening a bank stops it.
TEST_F(BankSwitchTest, OpeningABankShowsAndSpeaksItsFirstWordAndEnablesTheControls) {
    std::vector<wordbank::Word> words = {{2, "zebra", "", "斑马", "1"},
                                         {1, "apple", "5Apl", "苹果", "0"},
                                         {3, "cat", "kAt", "猫", "0"}};
    AddBank("cet4", "unit1.wrd", words);
    auto form = MakeWindow();
    form->Timer(1).start();
    Click(*form, Node(*form, "cet4", "unit1"));

    EXPECT_EQ(form->Label(5)->text(), "apple");
    EXPECT_EQ(form->Label(6)->text(), "ˈæpl");  // stored codes shown as IPA
    EXPECT_EQ(form->Label(8)->text(), "[");
    EXPECT_EQ(form->Label(9)->text(), "]");
    EXPECT_EQ(form->Label(7)->text(), "");
    // apple's stored flag is "0", so the new-word box starts clear.
    EXPECT_FALSE(form->Check2()->isChecked());
    EXPECT_EQ(speech_.spoken, std::vector<std::string>{"apple"});
    EXPECT_EQ(speech_.last_flags, 144);

    // With three words the range is 1 to 3, the position is the first word, and the slider spans
    // the same 1 to 3.
    EXPECT_EQ(form->Text1()->text(), "1");
    EXPECT_EQ(form->Text2()->text(), "3");
    EXPECT_EQ(form->state().mWordCount, 3);
    EXPECT_EQ(form->state().mRangeEnd, 3);
    EXPECT_EQ(form->state().mPosition, 1);
    EXPECT_FALSE(form->state().mRangeChanged);
    EXPECT_EQ(form->S1()->minimum(), 1);
    EXPECT_EQ(form->S1()->maximum(), 3);
    EXPECT_EQ(form->S1()->value(), 1);

    EXPECT_TRUE(form->Text1()->isEnabled());
    EXPECT_TRUE(form->Text2()->isEnabled());
    EXPECT_TRUE(form->Check1()->isEnabled());
    EXPECT_FALSE(form->Check1()->isChecked());
    EXPECT_TRUE(form->ToolButton(1)->isEnabled());
    EXPECT_FALSE(form->ToolButton(2)->isEnabled());
    EXPECT_TRUE(form->ToolButton(4)->isEnabled());
    EXPECT_TRUE(form->ToolButton(5)->isEnabled());
    EXPECT_FALSE(form->Command(1)->isEnabled());
    EXPECT_TRUE(form->Command(2)->isEnabled());
    EXPECT_TRUE(form->Command(3)->isEnabled());
    EXPECT_TRUE(form->MenuCards()->isEnabled());
    EXPECT_TRUE(form->MenuWordList()->isEnabled());
    EXPECT_FALSE(form->Line1()->isHidden());
    EXPECT_FALSE(form->Timer(1).isActive());
    // The elapsed-time label is reset to zero when a bank opens.
    EXPECT_EQ(form->Label(4)->text(), "00:00:00");
}

// Opening a bank sets its marker byte to 1, and switching away sets it back to 0. The snapshot of
// a, taken before any click, must match afterwards, so the marker is the only byte of a the window
// changes.
TEST_F(BankSwitchTest, SwitchingBanksMovesTheMarkerAndTouchesNoOtherByte) {
    const std::string a = AddBank("cet4", "a.wrd", Words(2));
    const std::string b = AddBank("cet4", "b.wrd", Words(5));
    QFile original(QString::fromStdString(a));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    auto form = MakeWindow();
    Click(*form, Node(*form, "cet4", "a"));
    EXPECT_EQ(MarkerByte(a), 1);
    EXPECT_EQ(form->Text2()->text(), "2");
    Click(*form, Node(*form, "cet4", "b"));
    EXPECT_EQ(MarkerByte(a), 0);
    EXPECT_EQ(MarkerByte(b), 1);
    EXPECT_EQ(form->Text2()->text(), "5");
    EXPECT_EQ(form->state().mBankFile, b);

    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);  // back to closed: the file as it was
}

// The node text UNIT.WRD keeps its extension. Clicking it must not append .wrd to make
// UNIT.WRD.wrd or create such a file, and the word display stays empty.
TEST_F(BankSwitchTest, UpperCaseExtensionNodeOpensNothingAndCreatesNoFile) {
    AddBank("cet4", "UNIT.WRD", Words(2));
    auto form = MakeWindow();
    Click(*form, Node(*form, "cet4", "UNIT.WRD"));
    EXPECT_FALSE(QFileInfo::exists(WordDir() + "/cet4/UNIT.WRD.wrd"));
    EXPECT_EQ(form->Label(5)->text(), "");
    // Nothing that works on a bank is offered for one that did not open.
    EXPECT_FALSE(form->Text1()->isEnabled());
    EXPECT_FALSE(form->ToolButton(1)->isEnabled());
}

// An empty bank reads as the range 1 to 0, with a word count of 0 and no word shown.
TEST_F(BankSwitchTest, EmptyBankShowsOneAndZero) {
    AddBank("cet4", "empty.wrd", {});
    auto form = MakeWindow();
    Click(*form, Node(*form, "cet4", "empty"));
    EXPECT_EQ(form->Text1()->text(), "1");
    EXPECT_EQ(form->Text2()->text(), "0");
    EXPECT_EQ(form->state().mWordCount, 0);
    EXPECT_EQ(form->Label(5)->text(), "");
}

// Clicking the box writes flag "1" for word1 into a, while b's first word shows unchecked. On
// return to a the box again reflects the stored flag, as the fixture's table for a.wrd confirms.
TEST_F(BankSwitchTest, NewWordMarkSurvivesABankSwitch) {
    AddBank("cet4", "a.wrd", Words(3));
    AddBank("cet4", "b.wrd", Words(3));
    auto form = MakeWindow();
    Click(*form, Node(*form, "cet4", "a"));
    form->Check2()->click();  // mark "word1" as new
    Click(*form, Node(*form, "cet4", "b"));
    EXPECT_FALSE(form->Check2()->isChecked());
    Click(*form, Node(*form, "cet4", "a"));
    EXPECT_TRUE(form->Check2()->isChecked());
    EXPECT_EQ(tables_[WordDir().toStdString() + "/cet4/a.wrd"]->words()[0].flag, "1");
}

}  // namespace
}  // namespace lintora::app::testing

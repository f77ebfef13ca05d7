// The window from the keyboard and the slider: the tree, the player's keys, seeking.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "window_fixture.h"

namespace lintora::app::testing {
namespace {

class KeyboardTest : public WindowTest {
  protected:
    static void Press(QObject* target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "");
        QCoreApplication::sendEvent(target, &press);
    }
};

TEST_F(KeyboardTest, ArrowsOpenAndCloseFoldersAndEnterOrSpaceOpensABank) {
    AddBank("cet4", "a.wrd", Words(3));
    AddBank("cet4", "b.wrd", Words(4));
    auto form = MakeWindow();
    form->show();
    QTreeWidget* tree = form->T1();
    QTreeWidgetItem* folder = Node(*form, "cet4");
    tree->setFocus();
    tree->setCurrentItem(folder);

    Press(tree, Qt::Key_Right);
    EXPECT_TRUE(folder->isExpanded());
    Press(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), Node(*form, "cet4", "a"));
    EXPECT_TRUE(form->state().mBankFile.empty()) << "moving opens nothing";
    Press(tree, Qt::Key_Return);
    EXPECT_EQ(form->state().mWordCount, 3);
    Press(tree, Qt::Key_Down);
    EXPECT_EQ(form->state().mWordCount, 3);
    Press(tree, Qt::Key_Space);
    EXPECT_EQ(form->state().mWordCount, 4);
    EXPECT_EQ(speech_.spoken, (std::vector<std::string>{"word1", "word1"}));
    tree->setCurrentItem(folder);
    Press(tree, Qt::Key_Left);
    EXPECT_FALSE(folder->isExpanded());
}

// Keys that no control takes are the player's: Space plays and stops, the arrows step while
// stopped, R says the word again.  Typed into a box, they are text.
TEST_F(KeyboardTest, SpaceArrowsAndRDriveThePlayer) {
    AddBank("cet4", "a.wrd", Words(3));
    auto form = MakeWindow();
    form->show();
    Click(*form, Node(*form, "cet4"));
    Click(*form, Node(*form, "cet4", "a"));
    speech_.spoken.clear();

    struct Step {
        int key;
        const char* word;  // on display afterwards
        bool definition_shown;
        bool playing;
    };
    const Step steps[] = {
        {Qt::Key_Right, "word1", true, false}, {Qt::Key_Right, "word2", false, false},
        {Qt::Key_Left, "word2", true, false},  {Qt::Key_Left, "word1", false, false},
        {Qt::Key_R, "word1", false, false},    {Qt::Key_Space, "word1", false, true},
        {Qt::Key_Right, "word1", false, true}, {Qt::Key_Space, "word1", false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        Press(form.get(), step.key);
        EXPECT_EQ(form->Label(5)->text().toStdString(), step.word);
        EXPECT_EQ(!form->Label(7)->text().isEmpty(), step.definition_shown);
        EXPECT_EQ(form->Timer(1).isActive(), step.playing);
    }
    EXPECT_EQ(speech_.spoken, (std::vector<std::string>{"word2", "word1", "word1", "word1"}));

    // Typed into the range box, a space is no command.
    form->Text1()->setFocus();
    Press(form->Text1(), Qt::Key_Space);
    EXPECT_FALSE(form->Timer(1).isActive());

    // A click on the word says it again; the toolbar tells the keys.
    speech_.spoken.clear();
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->Label(5), &click);
    EXPECT_EQ(speech_.spoken, std::vector<std::string>{"word1"});
    EXPECT_TRUE(form->ToolButton(1)->toolTip().contains("空格"));
    EXPECT_TRUE(form->ToolButton(2)->toolTip().contains("空格"));
    EXPECT_TRUE(form->ToolButton(4)->toolTip().contains("←"));
    EXPECT_TRUE(form->ToolButton(5)->toolTip().contains("→"));
}

// Dragging the slider while stopped shows that word; while playing it only shows where the
// player is.
TEST_F(KeyboardTest, SliderSeeksWhileStoppedAndFollowsThePlayerOtherwise) {
    AddBank("cet4", "a.wrd", Words(5));
    auto form = MakeWindow();
    Click(*form, Node(*form, "cet4"));
    Click(*form, Node(*form, "cet4", "a"));
    speech_.spoken.clear();

    form->S1()->setValue(4);
    EXPECT_EQ(form->state().mPosition, 4);
    EXPECT_EQ(form->Label(5)->text(), "word4");
    EXPECT_TRUE(form->Label(7)->text().isEmpty());
    form->Toolbar1_ButtonClick(5);  // forward reveals word 4's definition first
    EXPECT_EQ(form->Label(7)->text(), "释义4");

    form->Toolbar1_ButtonClick(1);
    EXPECT_EQ(form->Label(5)->text(), "word4") << "play starts from the word sought";
    form->S1()->setValue(1);
    EXPECT_EQ(form->S1()->value(), 4);
    EXPECT_EQ(form->state().mPosition, 4);
    form->Timer1_Timer();
    form->Timer1_Timer();
    EXPECT_EQ(form->Label(5)->text(), "word5");
    EXPECT_EQ(form->S1()->value(), 5);
}

}  // namespace
}  // namespace lintora::app::testing

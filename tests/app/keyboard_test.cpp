// The window from the keyboard and the slider: the tree, the player's keys, seeking.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

#include "window_fixture.h"

namespace lintora::app::testing {
namespace {

class KeyboardTest : public WindowTest {
  protected:
    // A key pressed on the keyboard: it goes to the control that has the focus.
    static void Key(int key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing has the focus";
        QTest::keyClick(focus, static_cast<Qt::Key>(key));
    }
    static void Show(Form1& form) {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    static QString BoxText(QWidget* box) {
        if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
        return qobject_cast<QComboBox*>(box)->currentText();
    }
    static void SetBoxText(QWidget* box, const QString& text) {
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->setText(text);
        } else {
            qobject_cast<QComboBox*>(box)->setEditText(text);
        }
    }
    std::string Word(const Form1& form) const { return form.Label(5)->text().toStdString(); }
};

// From the tree to study without the mouse: the arrows open a folder and move, Enter opens the
// bank and hands the keys to the display, where Space plays and stops, the arrows step, R says
// the word again and Escape stops.
TEST_F(KeyboardTest, FromTheTreeToStudyWithTheKeysAlone) {
    AddBank("cet4", "a.wrd", Words(3));
    AddBank("cet4", "b.wrd", Words(4));
    auto form = MakeWindow();
    Show(*form);
    QTreeWidget* tree = form->T1();
    QTreeWidgetItem* folder = Node(*form, "cet4");
    tree->setFocus();
    tree->setCurrentItem(folder);

    Key(Qt::Key_Right);
    EXPECT_TRUE(folder->isExpanded());
    Key(Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), Node(*form, "cet4", "a"));
    EXPECT_TRUE(form->state().mBankFile.empty()) << "moving opens nothing";
    Key(Qt::Key_Return);
    EXPECT_EQ(form->state().mWordCount, 3);
    EXPECT_NE(QApplication::focusWidget(), tree) << "the keys went on to the display";
    EXPECT_EQ(speech_.spoken, std::vector<std::string>{"word1"});

    struct Step {
        int key;
        const char* word;  // on display afterwards
        bool definition_shown;
        bool playing;
    };
    const Step steps[] = {
        {Qt::Key_Space, "word1", false, true},  {Qt::Key_Space, "word1", false, false},
        {Qt::Key_Right, "word1", true, false},  {Qt::Key_Right, "word2", false, false},
        {Qt::Key_Left, "word2", true, false},   {Qt::Key_Left, "word1", false, false},
        {Qt::Key_R, "word1", false, false},     {Qt::Key_Space, "word1", false, true},
        {Qt::Key_Escape, "word1", false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        Key(step.key);
        EXPECT_EQ(Word(*form), step.word);
        EXPECT_EQ(!form->Label(7)->text().isEmpty(), step.definition_shown);
        EXPECT_EQ(form->Timer(1).isActive(), step.playing);
    }
    EXPECT_EQ(speech_.spoken,
              (std::vector<std::string>{"word1", "word1", "word2", "word1", "word1", "word1"}));

    // Back in the tree (Shift+Tab), Space plays rather than opening the bank again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), tree);
    Key(Qt::Key_Space);
    EXPECT_TRUE(form->Timer(1).isActive());
    Key(Qt::Key_Space);
    EXPECT_EQ(form->state().mWordCount, 3);
    // On a folder the arrows close and open it.
    tree->setCurrentItem(folder);
    Key(Qt::Key_Left);
    EXPECT_FALSE(folder->isExpanded());
}

// Tab visits every control, the display included; from each one Space, the arrows and R work
// the player, except in the boxes that take typed text, where they are text.  Enter clicks the
// button or box that has the focus.
TEST_F(KeyboardTest, EveryControlInTheTabChainHandsThePlayerItsKeys) {
    AddBank("cet4", "a.wrd", Words(30));
    auto form = MakeWindow();
    Show(*form);
    form->T1()->setFocus();
    form->T1()->setCurrentItem(Node(*form, "cet4"));
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    ASSERT_EQ(form->state().mWordCount, 30);

    // Tab walks the whole chain, the display included, and comes round again.
    QWidget* display = QApplication::focusWidget();
    std::vector<QWidget*> visited;
    for (int tab = 0; tab < 12; ++tab) {
        QWidget* focus = QApplication::focusWidget();
        if (!visited.empty() && focus == visited.front()) break;
        visited.push_back(focus);
        Key(Qt::Key_Tab);
    }
    const std::vector<QWidget*> chain = {form->T1(),     display,         form->Text1(),
                                         form->Text2(),  form->Combo1(),  form->Check1(),
                                         form->Check2(), form->Command(2)};
    for (QWidget* control : chain) {
        EXPECT_NE(std::find(visited.begin(), visited.end(), control), visited.end())
            << control->metaObject()->className() << " is not in the Tab chain";
    }

    const std::vector<QWidget*> boxes = {form->Text1(), form->Text2(), form->Combo1()};
    for (QWidget* control : chain) {
        SCOPED_TRACE(control->metaObject()->className());
        control->setFocus();
        const bool box = std::find(boxes.begin(), boxes.end(), control) != boxes.end();
        const QString text = box ? BoxText(control) : QString();
        speech_.spoken.clear();
        Key(Qt::Key_Right);  // reveals or steps (or, after a range edit, applies it and speaks)
        Key(Qt::Key_Right);
        EXPECT_EQ(!speech_.spoken.empty(), !box) << "Right steps";
        speech_.spoken.clear();
        Key(Qt::Key_R);
        EXPECT_EQ(!speech_.spoken.empty(), !box) << "R says the word";
        Key(Qt::Key_Space);
        EXPECT_EQ(form->Timer(1).isActive(), !box) << "Space plays";
        Key(Qt::Key_Escape);
        EXPECT_FALSE(form->Timer(1).isActive()) << "Escape stops";
        if (box) {
            EXPECT_NE(BoxText(control), text) << "typed into the box";
            SetBoxText(control, text);
        }
    }

    // Enter ticks the check box with the focus.
    form->Check2()->setFocus();
    const bool marked = form->Check2()->isChecked();
    Key(Qt::Key_Return);
    EXPECT_NE(form->Check2()->isChecked(), marked);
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

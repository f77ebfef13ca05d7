// The study player as the window runs it: toolbar actions, the speed box and the QTimers.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "wired_window_fixture.h"

namespace lintora::app::testing {
namespace {

class PlayerWiringTest : public WiredWindowTest {
  protected:
    static void ExpectIdleOnFirstWord(Form1& form) {
        EXPECT_EQ(form.Label(5)->text(), "apple");
        EXPECT_EQ(form.Label(7)->text(), "");
        EXPECT_EQ(form.Label(4)->text(), "00:00:00");
        EXPECT_EQ(form.S1()->value(), 1);
        EXPECT_EQ(form.state().mPosition, 1);
        for (int button : {1, 4, 5}) EXPECT_TRUE(form.ToolButton(button)->isEnabled()) << button;
        EXPECT_FALSE(form.ToolButton(2)->isEnabled());
        EXPECT_TRUE(form.Text1()->isEnabled());
        EXPECT_TRUE(form.Text2()->isEnabled());
        EXPECT_TRUE(form.Check1()->isEnabled());
        EXPECT_FALSE(form.Timer(1).isActive());
        EXPECT_FALSE(form.Timer(2).isActive());
    }
};

// Play from the toolbar with the QTimers firing by themselves (at a 20 ms pace): every word is
// shown and spoken, its definition revealed one step later, and the end of the selection returns
// the player to the first word, idle, silently.
TEST_F(PlayerWiringTest, PlayRunsThroughTheBankOnItsTimersAndStopsAtTheEnd) {
    AddStoredBank("daily", "fruit", StoredWords(3));
    auto form = MakeWiredWindow();
    OpenBank(*form, "daily", "fruit");
    TypeSpeed(*form, "0.02");
    ASSERT_EQ(form->Timer(1).interval(), 20);

    std::vector<std::pair<QString, QString>> shown;  // word and definition at every Timer1 step
    QObject::connect(&form->Timer(1), &QTimer::timeout, form.get(),
                     [&] { shown.emplace_back(form->Label(5)->text(), form->Label(7)->text()); });
    speech_.spoken.clear();
    form->ToolButton(1)->trigger();

    EXPECT_TRUE(form->Timer(1).isActive());
    EXPECT_TRUE(form->Timer(2).isActive());
    EXPECT_EQ(form->Timer(2).interval(), 50) << "the clock refreshes, it does not spin";
    EXPECT_EQ(form->Label(4)->text(), "00:00.00");
    EXPECT_FALSE(form->ToolButton(1)->isEnabled());
    EXPECT_TRUE(form->ToolButton(2)->isEnabled());
    EXPECT_FALSE(form->ToolButton(4)->isEnabled());
    EXPECT_FALSE(form->Text1()->isEnabled());
    EXPECT_FALSE(form->Check1()->isEnabled());

    ASSERT_TRUE(RunUntil([&] { return !form->Timer(1).isActive(); }));
    // After each step's handler: reveal, advance, reveal, advance, reveal, past the end.
    const std::vector<std::pair<QString, QString>> expected = {
        {"apple", "n. 苹果"}, {"banana", ""},        {"banana", "n. 香蕉"},
        {"cherry", ""},       {"cherry", "n. 樱桃"}, {"apple", ""}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(speech_.spoken, (std::vector<std::string>{"apple", "banana", "cherry", ""}));
    ExpectIdleOnFirstWord(*form);
}

// The phase is shared: a word put on screen by another rule (here the bank click while
// stepping) starts hidden, so the next step reveals it instead of moving on.
TEST_F(PlayerWiringTest, StepsAfterABankClickStartFromTheHiddenDefinition) {
    AddStoredBank("daily", "fruit", StoredWords(3));
    auto form = MakeWiredWindow();
    OpenBank(*form, "daily", "fruit");
    form->ToolButton(5)->trigger();  // reveal apple
    form->ToolButton(5)->trigger();  // banana
    form->ToolButton(5)->trigger();  // reveal banana
    ASSERT_EQ(form->Label(7)->text(), "n. 香蕉");
    Click(*form, Node(*form, "daily", "fruit"));
    form->ToolButton(5)->trigger();
    EXPECT_EQ(form->Label(5)->text(), "apple");
    EXPECT_EQ(form->Label(7)->text(), "n. 苹果");
    form->Toolbar1_ButtonClick(2);  // stop while idle (the button is disabled): the first word
    ExpectIdleOnFirstWord(*form);
}

// The speed box sets Timer1 and Timer3 together, also while playing; an interval of 0 leaves
// the playback enabled but silent until a usable speed comes back.
TEST_F(PlayerWiringTest, SpeedBoxSetsBothStepTimers) {
    AddStoredBank("daily", "fruit", StoredWords(3));
    auto form = MakeWiredWindow();
    OpenBank(*form, "daily", "fruit");
    QComboBox* box = form->Combo1();
    EXPECT_EQ(form->Timer(1).interval(), 2000);
    EXPECT_EQ(form->Timer(3).interval(), 2000);

    struct Case {
        const char* typed;  // nullptr: pick list item `item`
        int item;
        QString shown;
        int interval;
    };
    const Case cases[] = {
        {nullptr, 1, "1.5", 1500}, {nullptr, 0, "1.0", 1000}, {"2.25", 0, "2.25", 2250},
        {"5", 0, "2.0", 2000},     {"4", 0, "4", 4000},       {"", 0, "2.0", 2000},
        {"-1", 0, "-1", 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "list item");
        if (c.typed) {
            TypeSpeed(*form, c.typed);
        } else {
            box->setCurrentIndex(c.item);  // what a pick from the list does first
            emit box->activated(c.item);
        }
        EXPECT_EQ(box->currentText(), c.shown);
        EXPECT_EQ(form->Timer(1).interval(), c.interval);
        EXPECT_EQ(form->Timer(3).interval(), c.interval);
    }
    EXPECT_EQ(box->count(), 7) << "typed speeds are not added to the list";

    // A digit typed inside the text applies with Enter and leaves the caret after the last
    // character.
    TypeSpeed(*form, "0.5");
    box->lineEdit()->setCursorPosition(2);
    box->lineEdit()->insert("1");
    EXPECT_EQ(form->Timer(1).interval(), 500) << "nothing applies before Enter";
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box->lineEdit(), &enter);
    EXPECT_EQ(box->currentText(), "0.15");
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 4);
    EXPECT_EQ(form->Timer(1).interval(), 150);

    form->ToolButton(1)->trigger();
    ASSERT_TRUE(form->Timer(1).isActive());
    TypeSpeed(*form, "0.0001");  // rounds to 0 ms: no steps
    EXPECT_FALSE(form->Timer(1).isActive());
    EXPECT_TRUE(form->ToolButton(2)->isEnabled()) << "still playing";
    TypeSpeed(*form, "3");
    EXPECT_TRUE(form->Timer(1).isActive());
    EXPECT_EQ(form->Timer(1).interval(), 3000);
    form->ToolButton(2)->trigger();
    TypeSpeed(*form, "1");
    EXPECT_FALSE(form->Timer(1).isActive()) << "a new speed does not start a stopped player";
}

// A speed chosen while playing leaves the step already counting down alone: Timer1 takes the
// new interval when that step fires, or when playback starts again before it.
TEST_F(PlayerWiringTest, SpeedChosenWhilePlayingTakesEffectFromTheNextStep) {
    AddStoredBank("daily", "fruit", StoredWords(5));
    auto form = MakeWiredWindow();
    OpenBank(*form, "daily", "fruit");
    form->ToolButton(1)->trigger();
    ASSERT_TRUE(form->Timer(1).isActive());

    TypeSpeed(*form, "1");
    EXPECT_EQ(form->Timer(1).interval(), 2000) << "the pending step keeps its time";
    EXPECT_EQ(form->Timer(3).interval(), 1000);
    form->Timer1_Timer();  // the step fires
    EXPECT_TRUE(form->Timer(1).isActive());
    EXPECT_EQ(form->Timer(1).interval(), 1000);
    EXPECT_EQ(form->Label(7)->text(), "n. 苹果");

    TypeSpeed(*form, "3");
    EXPECT_EQ(form->Timer(1).interval(), 1000);
    form->ToolButton(2)->trigger();
    form->ToolButton(1)->trigger();
    EXPECT_TRUE(form->Timer(1).isActive());
    EXPECT_EQ(form->Timer(1).interval(), 3000);
}

}  // namespace
}  // namespace lintora::app::testing

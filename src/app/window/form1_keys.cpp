// The keyboard and the pointer beyond the buttons.  The player's keys (Space, Left, Right, R,
// Escape) work from every control of the window, except that a text box keeps what is typed
// into it; Enter opens a tree node and clicks a button or check box (Space, their usual key, is
// the player's).  The display panel is in the Tab chain and takes the focus when a bank opens.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/window/click_label.h"
#include "app/window/form1.h"
#include "player/study_player.h"
#include "player/word_display.h"

namespace lintora::app {
namespace {

// A control that takes typed text: there Space, R and the arrows are text and cursor moves.
bool TakesText(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)) {
        return true;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget)) return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) return !edit->isReadOnly();
    return false;
}

}  // namespace

void Form1::BuildKeys() {
    // The arrows (and the arrow images beside folders) open and close folders; Enter opens the
    // node under the cursor as a click does.  Moving with the arrows opens nothing.
    t1_->setItemsExpandable(true);

    // The slider is worked with the mouse; the arrow keys belong to the player.
    s1_->setFocusPolicy(Qt::NoFocus);
    connect(s1_, &QSlider::valueChanged, this, [this](int value) { S1_Moved(value); });

    // The display takes the keys from Tab or a click; a dashed rim shows that it has them.
    picture1_->setFocusPolicy(Qt::StrongFocus);
    focus_rim_ = new QFrame(picture1_);
    focus_rim_->setGeometry(picture1_->rect());
    focus_rim_->setStyleSheet("QFrame { border: 1px dashed #ffff00; background: transparent; }");
    focus_rim_->setAttribute(Qt::WA_TransparentForMouseEvents);
    focus_rim_->hide();
    connect(label5_, &ClickLabel::clicked, this, &Form1::SayWordAgain);
    label5_->setToolTip("再读一遍（R）");
    setTabOrder(t1_, picture1_);
    setTabOrder(picture1_, text1_);
    setTabOrder(text1_, text2_);
    setTabOrder(text2_, combo1_);
    setTabOrder(combo1_, check1_);
    setTabOrder(check1_, check2_);
    setTabOrder(check2_, command2_);
    setTabOrder(command2_, command1_);
    setTabOrder(command1_, command3_);

    tool_[player::kButtonPlay]->setToolTip("播放（空格键）");
    tool_[player::kButtonStop]->setToolTip("停止（空格键或 Esc）");
    tool_[player::kButtonBack]->setToolTip("后退（←）");
    tool_[player::kButtonForward]->setToolTip("前进（→）；R 再读一遍");
    tool_[player::kButtonHelp]->setToolTip("帮助（F1）");

    // Keys go to the control that has the focus; the window looks at them first.
    qApp->installEventFilter(this);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture1_ && (event->type() == QEvent::FocusIn ||
                                 event->type() == QEvent::FocusOut)) {
        focus_rim_->setVisible(event->type() == QEvent::FocusIn);
        focus_rim_->raise();
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Once, at the control with the focus (the event then travels up to its parents).
        const QWidget* focus = QApplication::focusWidget();
        if (widget->window() == this && widget == (focus ? focus : this) &&
            HandleKey(widget, *static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool Form1::HandleKey(QWidget* focus, const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) return false;
    const int key = event.key();
    if (key == Qt::Key_Escape) return StopByKey();
    if (TakesText(focus)) return false;

    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (focus == t1_) {
        QTreeWidgetItem* node = t1_->currentItem();
        if (enter) {
            if (node) T1_NodeClick(node);
            return node != nullptr;
        }
        // On a folder the arrows open and close it; on a bank they step as anywhere else.
        const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right;
        if (arrow && node && !node->parent()) return false;
    } else if (enter) {
        if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
            button->click();
            return true;
        }
        return false;
    }
    const auto press = [this](int index) {
        if (tool_[index]->isEnabled()) Toolbar1_ButtonClick(index);
        return true;
    };
    switch (key) {
        case Qt::Key_Space:
            return press(tool_[player::kButtonPlay]->isEnabled() ? player::kButtonPlay
                                                                 : player::kButtonStop);
        case Qt::Key_Left:
            return press(player::kButtonBack);
        case Qt::Key_Right:
            return press(player::kButtonForward);
        case Qt::Key_R:
            SayWordAgain();
            return true;
        default:
            return false;
    }
}

bool Form1::StopByKey() {
    // Escape stops what runs: the player, or a recording (which is kept for saving).
    if (tool_[player::kButtonStop]->isEnabled()) {
        Toolbar1_ButtonClick(player::kButtonStop);
        return true;
    }
    if (command1_->isEnabled()) {
        Command1_Click();
        return true;
    }
    return false;
}

void Form1::TakeKeysToDisplay() {
    picture1_->setFocus(Qt::OtherFocusReason);
}

void Form1::SayWordAgain() {
    player::SpeakWordOnDisplay(*this, speech_);
}

void Form1::SetSliderValue(int32_t value) {
    const QSignalBlocker quiet(s1_);  // the program's own moves are no seek
    s1_->setValue(value);
}

void Form1::S1_Moved(int value) {
    if (value == state_.mPosition) return;
    if (player_->SeekTo(value)) return;
    // While playing or recording the slider shows the word on display, nothing else.
    const QSignalBlocker quiet(s1_);
    s1_->setValue(state_.mPosition);
}

}  // namespace lintora::app

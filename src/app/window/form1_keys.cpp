// The keyboard and the pointer beyond the buttons: the tree opened from the keys, the player's
// keys, the slider that seeks and a click on the word that says it again.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidget>

#include "app/window/click_label.h"
#include "app/window/form1.h"
#include "player/study_player.h"
#include "player/word_display.h"

namespace lintora::app {

void Form1::BuildKeys() {
    // The arrows (and the arrow images beside folders) open and close folders; Enter or Space
    // opens the node under the cursor as a click does.  Moving with the arrows opens nothing.
    t1_->setItemsExpandable(true);
    t1_->installEventFilter(this);

    // The slider is worked with the mouse; the arrow keys belong to the player.
    s1_->setFocusPolicy(Qt::NoFocus);
    connect(s1_, &QSlider::valueChanged, this, [this](int value) { S1_Moved(value); });

    // A click on the display gives it the keys, and a click on the word says it again.
    picture1_->setFocusPolicy(Qt::ClickFocus);
    connect(label5_, &ClickLabel::clicked, this, &Form1::SayWordAgain);
    label5_->setToolTip("再读一遍（R）");

    tool_[player::kButtonPlay]->setToolTip("播放（空格键）");
    tool_[player::kButtonStop]->setToolTip("停止（空格键）");
    tool_[player::kButtonBack]->setToolTip("后退（←）");
    tool_[player::kButtonForward]->setToolTip("前进（→）；R 再读一遍");
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == t1_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        if (opens && t1_->currentItem()) {
            T1_NodeClick(t1_->currentItem());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::keyPressEvent(QKeyEvent* event) {
    // Only keys that no control took reach the window: typing in a box or moving in the tree is
    // never a player command.
    const auto press = [this](int index) {
        if (tool_[index]->isEnabled()) Toolbar1_ButtonClick(index);
    };
    switch (event->key()) {
        case Qt::Key_Space:
            press(tool_[player::kButtonPlay]->isEnabled() ? player::kButtonPlay
                                                          : player::kButtonStop);
            break;
        case Qt::Key_Left:
            press(player::kButtonBack);
            break;
        case Qt::Key_Right:
            press(player::kButtonForward);
            break;
        case Qt::Key_R:
            SayWordAgain();
            break;
        default:
            QMainWindow::keyPressEvent(event);
            return;
    }
    event->accept();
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

// The study player in the window: toolbar, speed box, the playback and clock timers.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

#include "app/window/form1.h"
#include "player/speed_box.h"
#include "player/study_clock.h"
#include "player/study_player.h"
#include "recording/recording_pass.h"

namespace lintora::app {
namespace {

// A step timer that has just fired takes the interval chosen since its last step; restarting
// it here counts the new interval from this step.
void TakeChosenInterval(QTimer& timer, int32_t chosen_ms) {
    if (chosen_ms > 0 && timer.interval() != chosen_ms) timer.setInterval(chosen_ms);
}

}  // namespace

void Form1::BuildPlayer() {
    step_interval_ms_ = player::kDefaultStepIntervalMs;
    // Precise: a repeating precise timer keeps its steps at start + k × interval, where the
    // default coarse one may fire 5 % early and lets the error add up over a pass.
    for (QTimer* step_timer : {&timer1_, &timer3_}) {
        step_timer->setTimerType(Qt::PreciseTimer);
        step_timer->setInterval(step_interval_ms_);
    }
    // Often enough to show every second; a 1 ms refresh would keep a processor core busy.
    timer2_.setInterval(player::kClockRefreshMs);

    clock_ = std::make_unique<player::StudyClock>(*this, *this);
    player::PlayerHooks hooks;
    hooks.apply_range = [this] { ApplyRange(); };
    hooks.open_help_page = [this] { ShowHelp(); };
    // Posted to the application, which outlives the window: the pointer is read there only.
    hooks.run_on_ui_thread = [window = QPointer<Form1>(this)](std::function<void()> task) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [window, task = std::move(task)] {
                if (window) task();
            },
            Qt::QueuedConnection);
    };
    player_ = std::make_unique<player::StudyPlayer>(state_, *this, speech_, *this, *clock_,
                                                    std::move(hooks));

    for (int index : {player::kButtonPlay, player::kButtonStop, player::kButtonBack,
                      player::kButtonForward, player::kButtonHelp}) {
        connect(tool_[index], &QAction::triggered, this,
                [this, index] { Toolbar1_ButtonClick(index); });
    }
    connect(combo1_, &QComboBox::activated, this,
            [this](int item) { Combo1_Click(combo1_->itemText(item).toStdString()); });
    // A typed speed applies when the learner presses Enter or leaves the box: applied at every
    // keystroke, "1.5" would pass through "1." and "2.25" through "2.2".  A text that is a list
    // item applies as the pick it is.
    connect(combo1_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString typed = combo1_->currentText();
        if (combo1_->findText(typed, Qt::MatchExactly) >= 0) {
            Combo1_Click(typed.toStdString());
        } else {
            Combo1_Change();
        }
    });
    connect(&timer1_, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(&timer2_, &QTimer::timeout, this, &Form1::Timer2_Timer);
}

void Form1::Toolbar1_ButtonClick(int index) {
    player_->Toolbar1_ButtonClick(index);
}

void Form1::Combo1_Click(const std::string& item) {
    player_->Combo1_Click(item);
}

void Form1::Combo1_Change() {
    player_->Combo1_Change();
}

void Form1::Timer1_Timer() {
    TakeChosenInterval(timer1_, step_interval_ms_);
    player_->Timer1_Timer();
    // The clock turns its second with the step rather than up to one refresh later.
    if (timer2_.isActive()) Timer2_Timer();
}

void Form1::Timer2_Timer() {
    // While recording, the label shows the second the next lyrics line will carry.
    if (pass_ && pass_->recording()) {
        SetCaption(wordbank::Control::Label4, pass_->ClockNow());
        return;
    }
    player_->Timer2_Timer();
}

void Form1::SetTimerEnabled(player::StudyTimers::Timer timer, bool enabled) {
    if (timer == player::StudyTimers::Timer::kTimer2) {
        if (!enabled) {
            timer2_.stop();
        } else if (!timer2_.isActive()) {
            timer2_.start();
        }
        return;
    }
    timer1_enabled_ = enabled;
    RefreshStepTimer(timer1_, timer1_enabled_);
}

void Form1::SetStepInterval(int32_t milliseconds) {
    step_interval_ms_ = milliseconds;
    // A running timer keeps the step it is counting down to (QTimer::setInterval would start
    // the countdown over) and takes the new interval when that step fires; 0 stops it below.
    if (milliseconds > 0) {
        for (QTimer* timer : {&timer1_, &timer3_}) {
            if (!timer->isActive()) timer->setInterval(milliseconds);
        }
    }
    RefreshStepTimer(timer1_, timer1_enabled_);
    RefreshStepTimer(timer3_, timer3_enabled_);
}

void Form1::SetRecordingTimer(bool running) {
    timer3_enabled_ = running;
    RefreshStepTimer(timer3_, timer3_enabled_);
}

void Form1::HoldNextStepUntil(std::chrono::steady_clock::time_point at) {
    HoldStepTimer(timer1_, std::chrono::duration_cast<std::chrono::milliseconds>(
                               at - std::chrono::steady_clock::now())
                               .count());
}

void Form1::HoldStepTimer(QTimer& timer, int64_t ms) {
    if (timer.isActive() && ms > timer.remainingTime()) timer.start(static_cast<int>(ms));
}

void Form1::RefreshStepTimer(QTimer& timer, bool enabled) {
    if (!enabled || step_interval_ms_ <= 0) {
        timer.stop();
    } else if (!timer.isActive()) {
        timer.start(step_interval_ms_);  // a change still waiting for a step is taken now
    }
}

}  // namespace lintora::app

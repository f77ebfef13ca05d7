/*
 * Drives the elapsed-time label. Start records the start time from the injected clock, and each
 * Tick rewrites Label4 with the whole seconds since then, formatted by ClockText. Stop disables
 * Timer2 and shows the stopped text.
 */
#include "player/study_clock.h"

#include <cstdio>
#include <utility>

namespace lintora::player {

std::string ClockText(int64_t elapsed_seconds) {
    if (elapsed_seconds < 0) elapsed_seconds = 0;
    // Hours wrap away: 3725 s gives 62 minutes, which is 2 after mod 60, plus 5 seconds, so the
    // text is "02:05.00".
    const int minutes = static_cast<int>(elapsed_seconds / 60 % 60);
    const int seconds = static_cast<int>(elapsed_seconds % 60);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d.00", minutes, seconds);
    return text;
}

StudyClock::StudyClock(wordbank::StudyView& view, StudyTimers& timers, NowFunction now)
    : view_(view), timers_(timers), now_(std::move(now)) {}

void StudyClock::Start() {
    start_ = now_();
    // Shown at once so that a handler running before the first refresh reads the right second.
    Tick();
    timers_.SetTimerEnabled(StudyTimers::Timer::kTimer2, true);
}

void StudyClock::Stop() {
    timers_.SetTimerEnabled(StudyTimers::Timer::kTimer2, false);
    view_.SetCaption(wordbank::Control::Label4, std::string(kClockStoppedText));
}

void StudyClock::Tick() {
    // Truncated to whole seconds, so 1.9 s still shows as 1.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now_() - start_);
    view_.SetCaption(wordbank::Control::Label4, ClockText(elapsed.count()));
}

}  // namespace lintora::player

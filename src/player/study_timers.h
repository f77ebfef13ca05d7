#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace lintora::player {

// A definition read aloud at its reveal step is never cut off: the next word waits until it has
// been said, and then this much longer.
inline constexpr int32_t kPauseAfterDefinitionMs = 400;

// The step after a reveal: the interval, or, when the definition spoken there lasts longer,
// until it has been said plus the pause.
inline int64_t RevealStepMs(int32_t interval_ms, int64_t spoken_ms) {
    return spoken_ms > 0 ? std::max<int64_t>(interval_ms, spoken_ms + kPauseAfterDefinitionMs)
                         : interval_ms;
}

// How often the window refreshes the clock label: often enough to show every second, rarely
// enough to leave the processor idle.
inline constexpr int32_t kClockRefreshMs = 50;

// The window's timers that the player switches.  The window implements it with QTimers and
// calls the player's Timer1_Timer / Timer2_Timer when they fire; tests step them by hand.
class StudyTimers {
  public:
    enum class Timer {
        kTimer1,  // playback step, every step interval
        kTimer2,  // clock refresh, every kClockRefreshMs
    };

    virtual ~StudyTimers() = default;

    virtual void SetTimerEnabled(Timer timer, bool enabled) = 0;
    // Interval of the playback and recording steps (Timer1 and Timer3).  A running timer keeps
    // the step it is counting down to and takes the new interval from that step on, so the pace
    // changes without a step being pulled in or pushed back.  0 means that they stay enabled
    // but do not fire (at once) until another interval is set.
    virtual void SetStepInterval(int32_t milliseconds) = 0;
    // The playback step counting down now fires no earlier than `at` (a definition is still
    // being said); the steps after it keep the interval.
    virtual void HoldNextStepUntil(std::chrono::steady_clock::time_point at) { (void)at; }
};

}  // namespace lintora::player

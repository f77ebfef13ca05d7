#pragma once

#include <cstdint>

namespace lintora::player {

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
};

}  // namespace lintora::player

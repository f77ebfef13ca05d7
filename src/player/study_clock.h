#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "player/study_timers.h"
#include "wordbank/study_view.h"

namespace lintora::player {

// What the clock label shows while the clock is stopped.
inline constexpr std::string_view kClockStoppedText = "00:00:00";

// Minutes (hours dropped) and seconds of an elapsed time: "MM:SS.00".  Also the time stamp of
// the lyrics file.
std::string ClockText(int64_t elapsed_seconds);

// The elapsed-time clock Label4, shared by playback and recording.  mClockStart lives here.
class StudyClock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using NowFunction = std::function<TimePoint()>;

    StudyClock(wordbank::StudyView& view, StudyTimers& timers,
               NowFunction now = &std::chrono::steady_clock::now);

    // mClockStart := now; shows "00:00.00" and starts Timer2.
    void Start();
    // Stops Timer2 and shows "00:00:00".
    void Stop();
    // Timer2_Timer: shows the whole seconds elapsed since Start.
    void Tick();

    TimePoint start() const { return start_; }

  private:
    wordbank::StudyView& view_;
    StudyTimers& timers_;
    NowFunction now_;
    TimePoint start_{};
};

}  // namespace lintora::player

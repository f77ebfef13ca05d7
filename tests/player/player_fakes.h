#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "speech/speech_engine.h"
#include "player/study_timers.h"
#include "support/fake_study_view.h"
#include "wordbank/study_view.h"

namespace lintora::player::testing {

using FakeView = ::lintora::testing::FakeStudyView;

// Records what would have been spoken, in order.
class RecordingSpeech : public speech::SpeechEngine {
  public:
    struct Call {
        std::string text;
        int32_t flags;
        int64_t at_ms;
    };
    explicit RecordingSpeech(const int64_t* now_ms) : now_ms_(now_ms) {}
    void Register(std::string_view, std::string_view) override {}
    void SetSpeed(int32_t) override {}
    void Speak(std::string_view text, int32_t flags) override {
        calls.push_back({std::string(text), flags, *now_ms_});
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Call& call : calls) texts.push_back(call.text);
        return texts;
    }
    std::vector<Call> calls;

  private:
    const int64_t* now_ms_;
};

// Timers stepped by the test: Timer1 fires every interval after it was enabled.  A new interval
// reaches a running countdown only at its next step (Fired), as the window's timers do; 0
// stops the steps at once.
class SteppedTimers : public StudyTimers {
  public:
    explicit SteppedTimers(const int64_t* now_ms) : now_ms_(now_ms) {}
    void SetTimerEnabled(Timer timer, bool enabled) override {
        if (timer == Timer::kTimer2) {
            clock_running = enabled;
            return;
        }
        if (enabled && !step_running) {
            interval_ms = next_interval_ms;
            last_start_ms = *now_ms_;
        }
        step_running = enabled;
    }
    void SetStepInterval(int32_t milliseconds) override {
        next_interval_ms = milliseconds;
        if (step_running && interval_ms > 0 && milliseconds > 0) return;  // at the next step
        interval_ms = milliseconds;
        last_start_ms = *now_ms_;
    }
    // Timer1 has fired at `now_ms`: the countdown starts over at the interval now chosen.
    void Fired() {
        last_start_ms = *now_ms_;
        interval_ms = next_interval_ms;
    }
    bool step_running = false;
    bool clock_running = false;
    int32_t interval_ms = 2000;       // of the countdown running now
    int32_t next_interval_ms = 2000;  // chosen in the speed box
    int64_t last_start_ms = 0;

  private:
    const int64_t* now_ms_;
};

}  // namespace lintora::player::testing

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "player/speech_engine.h"
#include "player/study_timers.h"
#include "wordbank/study_view.h"

namespace lintora::player::testing {

// The main window's controls as plain values.
class FakeView : public wordbank::StudyView {
  public:
    void SetCaption(wordbank::Control control, const std::string& text) override {
        captions[control] = text;
        if (control == wordbank::Control::Combo1 && on_combo_change) on_combo_change();
    }
    std::string Caption(wordbank::Control control) const override {
        auto it = captions.find(control);
        return it == captions.end() ? std::string() : it->second;
    }
    void SetEnabled(wordbank::Control control, bool enabled) override {
        enabled_[control] = enabled;
    }
    bool IsEnabled(wordbank::Control control) const override {
        auto it = enabled_.find(control);
        return it != enabled_.end() && it->second;
    }
    void SetVisible(wordbank::Control control, bool visible) override {
        visible_[control] = visible;
    }
    void SetChecked(wordbank::Control control, bool checked) override {
        checked_[control] = checked;
    }
    bool IsChecked(wordbank::Control control) const override {
        auto it = checked_.find(control);
        return it != checked_.end() && it->second;
    }
    void SetSliderMinimum(int32_t value) override { slider_min = value; }
    void SetSliderMaximum(int32_t value) override { slider_max = value; }
    void SetSliderValue(int32_t value) override { slider_value = value; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    bool operator==(const FakeView& other) const {
        return captions == other.captions && enabled_ == other.enabled_ &&
               visible_ == other.visible_ && checked_ == other.checked_ &&
               slider_min == other.slider_min && slider_max == other.slider_max &&
               slider_value == other.slider_value && messages == other.messages;
    }

    std::map<wordbank::Control, std::string> captions;
    int32_t slider_min = 0, slider_max = 0, slider_value = 0;
    std::vector<std::string> messages;
    // The speed box reports its own text changes, as the window's box does.
    std::function<void()> on_combo_change;

  private:
    std::map<wordbank::Control, bool> enabled_, visible_, checked_;
};

// Records what would have been spoken, in order.
class RecordingSpeech : public SpeechEngine {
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

// Timers stepped by the test: Timer1 fires every interval after it was enabled; a new interval
// restarts the countdown, as a running QTimer does.
class SteppedTimers : public StudyTimers {
  public:
    explicit SteppedTimers(const int64_t* now_ms) : now_ms_(now_ms) {}
    void SetTimerEnabled(Timer timer, bool enabled) override {
        if (timer == Timer::kTimer2) {
            clock_running = enabled;
            return;
        }
        if (enabled && !step_running) last_start_ms = *now_ms_;
        step_running = enabled;
    }
    void SetStepInterval(int32_t milliseconds) override {
        interval_ms = milliseconds;
        last_start_ms = *now_ms_;
    }
    bool step_running = false;
    bool clock_running = false;
    int32_t interval_ms = 2000;
    int64_t last_start_ms = 0;

  private:
    const int64_t* now_ms_;
};

}  // namespace lintora::player::testing

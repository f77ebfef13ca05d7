#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "wordbank/study_view.h"

namespace lintora::testing {

// The main window's controls as plain values, for driving the study rules without widgets.
// Unset controls read as empty, disabled and unticked.
class FakeStudyView : public wordbank::StudyView {
  public:
    using Control = wordbank::Control;

    void SetCaption(Control control, const std::string& text) override {
        captions[control] = text;
        if (on_caption) on_caption(control);
    }
    std::string Caption(Control control) const override {
        auto it = captions.find(control);
        return it == captions.end() ? std::string() : it->second;
    }
    void SetEnabled(Control control, bool enabled) override { enabled_[control] = enabled; }
    bool IsEnabled(Control control) const override { return Get(enabled_, control); }
    void SetVisible(Control control, bool visible) override { visible_[control] = visible; }
    bool IsVisible(Control control) const { return Get(visible_, control); }
    void SetChecked(Control control, bool checked) override { checked_[control] = checked; }
    bool IsChecked(Control control) const override { return Get(checked_, control); }
    void SetSliderMinimum(int32_t value) override { slider_min = value; }
    void SetSliderMaximum(int32_t value) override { slider_max = value; }
    void SetSliderValue(int32_t value) override { slider_value = value; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    bool operator==(const FakeStudyView& other) const {
        return captions == other.captions && enabled_ == other.enabled_ &&
               visible_ == other.visible_ && checked_ == other.checked_ &&
               slider_min == other.slider_min && slider_max == other.slider_max &&
               slider_value == other.slider_value && messages == other.messages;
    }

    std::map<Control, std::string> captions;
    int32_t slider_min = 0, slider_max = 0, slider_value = 0;
    std::vector<std::string> messages;
    // Runs after every caption change, as a box's change handler runs in the window (the range
    // boxes and the speed box rely on that).
    std::function<void(Control)> on_caption;

  private:
    static bool Get(const std::map<Control, bool>& values, Control control) {
        auto it = values.find(control);
        return it != values.end() && it->second;
    }

    std::map<Control, bool> enabled_, visible_, checked_;
};

}  // namespace lintora::testing

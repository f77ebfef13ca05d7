#include "player/study_player.h"

#include <optional>
#include <utility>

#include "player/speed_box.h"
#include "player/word_display.h"

namespace lintora::player {

using wordbank::Control;
using Timer = StudyTimers::Timer;

StudyPlayer::StudyPlayer(wordbank::StudyState& state, wordbank::StudyView& view,
                         speech::SpeechEngine& speech, StudyTimers& timers, StudyClock& clock,
                         PlayerHooks hooks)
    : state_(state),
      view_(view),
      speech_(speech),
      timers_(timers),
      clock_(clock),
      hooks_(std::move(hooks)),
      step_interval_(kDefaultStepIntervalMs) {}

void StudyPlayer::SetIdleControls(bool idle) {
    view_.SetEnabled(Control::Check1, idle);
    view_.SetEnabled(Control::Tool1, idle);
    view_.SetEnabled(Control::Tool2, !idle);
    view_.SetEnabled(Control::Tool4, idle);
    view_.SetEnabled(Control::Tool5, idle);
    view_.SetEnabled(Control::Text1, idle);
    view_.SetEnabled(Control::Text2, idle);
}

void StudyPlayer::Timer1_Timer() {
    if (!state_.mDefinitionShown) {
        // Even an unreadable or empty definition counts as this word's reveal step, so the loop
        // always moves on at the next tick.
        Reveal();
        return;
    }
    if (state_.mPosition <= state_.mWordCount) {
        ClearWordDisplay(view_);
        (void)state_.gWordSet.MoveNext();
        ++state_.mPosition;
        // Past the last word the slider stays where it is: it never exceeds its maximum.
        if (state_.mPosition <= state_.mWordCount) view_.SetSliderValue(state_.mPosition);
        ShowCurrentRecord(state_, view_);
        SpeakWordOnDisplay(view_, speech_);
    }
    if (state_.mPosition > state_.mWordCount) StopPlayback();
}

void StudyPlayer::Reveal() {
    RevealDefinition(state_, view_);
    if (!speak_definitions_) return;
    // An empty definition would only cut the word short.
    const std::string definition = view_.Caption(Control::Label7);
    if (!definition.empty()) SpeakDefinition(definition);
}

void StudyPlayer::SpeakDefinition(const std::string& definition) {
    const bool playing = !view_.IsEnabled(Control::Tool1);
    if (!playing || !hooks_.run_on_ui_thread) {
        speech_.SpeakDefinition(definition);
        return;
    }
    // The engine learns the definition's length on its own thread; the hold is taken on this
    // one, and only while the same word is still revealed in the same pass.
    const int32_t position = state_.mPosition;
    const auto run_on_ui_thread = hooks_.run_on_ui_thread;
    speech_.SpeakDefinitionTimed(
        definition, [this, position, run_on_ui_thread](std::chrono::steady_clock::time_point ends) {
            run_on_ui_thread([this, position, ends] {
                const bool same_step = state_.mDefinitionShown && state_.mPosition == position &&
                                       !view_.IsEnabled(Control::Tool1);
                if (same_step) {
                    timers_.HoldNextStepUntil(ends +
                                              std::chrono::milliseconds(kPauseAfterDefinitionMs));
                }
            });
        });
}

void StudyPlayer::StopPlayback() {
    SetIdleControls(true);
    (void)state_.gWordSet.MoveFirst();
    view_.SetSliderMinimum(1);
    view_.SetSliderMaximum(state_.mWordCount);
    view_.SetSliderValue(1);
    state_.mPosition = 1;
    timers_.SetTimerEnabled(Timer::kTimer1, false);
    ShowFirstWord(state_, view_);
    clock_.Stop();
}

void StudyPlayer::Toolbar1_ButtonClick(int index) {
    switch (index) {
        case kButtonPlay:
            Play();
            break;
        case kButtonStop:
            StopPlayback();
            break;
        case kButtonBack:
            Step(-1);
            break;
        case kButtonForward:
            Step(+1);
            break;
        case kButtonHelp:
            if (hooks_.open_help_page) hooks_.open_help_page();
            break;
        default:
            break;
    }
}

void StudyPlayer::ApplyPendingRange() {
    if (hooks_.apply_range) hooks_.apply_range();
    state_.mRangeChanged = false;
}

void StudyPlayer::Play() {
    if (state_.mRangeChanged) ApplyPendingRange();
    if (state_.mWordCount == 0) return;
    SetIdleControls(false);
    ShowFirstWord(state_, view_);
    SpeakWordOnDisplay(view_, speech_);
    timers_.SetTimerEnabled(Timer::kTimer1, true);
    clock_.Start();
}

void StudyPlayer::Step(int direction) {
    if (state_.mRangeChanged) {
        ApplyPendingRange();
        SpeakWordOnDisplay(view_, speech_);
    }
    if (state_.mWordCount == 0) return;  // nothing to show or move through
    if (!state_.mDefinitionShown) {
        Reveal();
        return;
    }
    const bool can_move =
        direction < 0 ? state_.mPosition > 1 : state_.mPosition < state_.mWordCount;
    if (can_move) {
        (void)(direction < 0 ? state_.gWordSet.MovePrevious() : state_.gWordSet.MoveNext());
        state_.mPosition += direction;
        view_.SetSliderValue(state_.mPosition);
        ShowFirstWord(state_, view_);
    }
    SpeakWordOnDisplay(view_, speech_);
}

bool StudyPlayer::SeekTo(int32_t position) {
    if (!view_.IsEnabled(Control::Tool1)) return false;
    if (position < 1 || position > state_.mWordCount) return false;
    if (!state_.gWordSet.MoveFirst().ok()) return false;
    if (position > 1 && !state_.gWordSet.Move(position - 1).ok()) return false;
    state_.mPosition = position;
    ShowFirstWord(state_, view_);
    return true;
}

void StudyPlayer::TakeSpeed(std::string_view speed_text) {
    const std::optional<int32_t> interval = StepIntervalFor(speed_text);
    if (!interval) return;  // a negative speed is no interval: keep the one in force
    step_interval_ = *interval;
    timers_.SetStepInterval(step_interval_);
}

void StudyPlayer::Combo1_Click(std::string_view item) {
    // Setting the text makes the box report a change; that echo must not rewrite "1.0" as "1".
    in_combo_rule_ = true;
    view_.SetCaption(Control::Combo1, std::string(item));
    in_combo_rule_ = false;
    TakeSpeed(item);
}

void StudyPlayer::Combo1_Change() {
    if (in_combo_rule_) return;
    const std::string text = view_.Caption(Control::Combo1);
    const std::string shown = NormalizeSpeedText(text);
    // Written back even when unchanged: setting the text puts the caret after its end.
    in_combo_rule_ = true;
    view_.SetCaption(Control::Combo1, shown);
    in_combo_rule_ = false;
    TakeSpeed(shown);
}

}  // namespace lintora::player

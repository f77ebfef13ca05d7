#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "speech/speech_engine.h"
#include "player/study_clock.h"
#include "player/study_timers.h"
#include "wordbank/study_state.h"
#include "wordbank/study_view.h"

namespace lintora::player {

// Toolbar button indexes of the main window.
inline constexpr int kButtonPlay = 1;
inline constexpr int kButtonStop = 2;
inline constexpr int kButtonBack = 4;
inline constexpr int kButtonForward = 5;
inline constexpr int kButtonHelp = 8;

// What the player needs from the rest of the window.
struct PlayerHooks {
    std::function<void()> apply_range;     // rebuilds the selection from the range boxes
    std::function<void()> open_help_page;  // shows the online help page
    // Runs `task` on the user-interface thread soon, unless the window has gone by then; called
    // from the speech engine's thread.  Without it, playback never waits for a definition.
    std::function<void(std::function<void()> task)> run_on_ui_thread;
};

// The study player: the timed show-reveal-advance loop, the toolbar commands and the speed box.
// Every word takes two steps, first shown and spoken with its definition hidden, then with the
// definition revealed.  The phase is the shared mDefinitionShown, which every rule that shows a
// word clears, so a word with an empty definition still takes exactly one reveal step.  All
// calls come from the user-interface thread.
class StudyPlayer {
  public:
    StudyPlayer(wordbank::StudyState& state, wordbank::StudyView& view, speech::SpeechEngine& speech,
                StudyTimers& timers, StudyClock& clock, PlayerHooks hooks);

    // One playback step: reveal the definition, or advance to the next word and speak it; after
    // the last word, StopPlayback.
    void Timer1_Timer();
    // The one reset of the player: idle on the first word, definition hidden, clock stopped.
    void StopPlayback();
    // Play (1), stop (2), back (4), forward (5), help (8); other indexes do nothing.
    void Toolbar1_ButtonClick(int index);

    // The learner picked a list item of the speed box.
    void Combo1_Click(std::string_view item);
    // The text of the speed box changed (typed, or set by the program).
    void Combo1_Change();
    // Clock refresh.
    void Timer2_Timer() { clock_.Tick(); }

    // The learner moved the slider: while idle (play enabled, so neither playing nor recording)
    // the word at `position` of the selection goes on display, definition hidden, unspoken.
    // False, changing nothing, otherwise or for a position outside the selection.
    bool SeekTo(int32_t position);

    // Interval of the playback steps chosen in the speed box, in milliseconds.
    int32_t step_interval() const { return step_interval_; }

    // Reads each definition aloud when it is revealed (off unless set).  While playing, the
    // next word then waits until the definition has been said, plus a short pause.
    void SetSpeakDefinitions(bool speak) { speak_definitions_ = speak; }

  private:
    void Reveal();
    void SpeakDefinition(const std::string& definition);
    void Play();
    void Step(int direction);
    void ApplyPendingRange();
    void SetIdleControls(bool idle);
    void TakeSpeed(std::string_view speed_text);

    wordbank::StudyState& state_;
    wordbank::StudyView& view_;
    speech::SpeechEngine& speech_;
    StudyTimers& timers_;
    StudyClock& clock_;
    PlayerHooks hooks_;

    int32_t step_interval_;
    bool in_combo_rule_ = false;
    bool speak_definitions_ = false;
};

}  // namespace lintora::player

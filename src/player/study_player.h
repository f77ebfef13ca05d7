#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "player/speech_engine.h"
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
};

// The study player: the timed show-reveal-advance loop, the toolbar commands and the speed box.
// Every word takes two steps, first shown and spoken with its definition hidden, then with the
// definition revealed.  The player keeps that phase itself, so a word with an empty definition
// still takes exactly one reveal step.  All calls come from the user-interface thread.
class StudyPlayer {
  public:
    StudyPlayer(wordbank::StudyState& state, wordbank::StudyView& view, SpeechEngine& speech,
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

    // Interval of the playback steps chosen in the speed box, in milliseconds.
    int32_t step_interval() const { return step_interval_; }

  private:
    // What the display showed when the player last set the phase; a difference means another
    // rule (bank switch, range, recording) has put a new word on screen since.
    struct DisplayMark {
        int32_t position = 0;
        int32_t word_count = 0;
        std::string word;
        std::string definition;
        bool operator==(const DisplayMark&) const = default;
    };

    void Play();
    void Step(int direction);
    void ApplyPendingRange();
    bool DefinitionShown();
    void SetPhase(bool definition_shown);
    DisplayMark MarkDisplay() const;
    void SetIdleControls(bool idle);
    void TakeSpeed(std::string_view speed_text);

    wordbank::StudyState& state_;
    wordbank::StudyView& view_;
    SpeechEngine& speech_;
    StudyTimers& timers_;
    StudyClock& clock_;
    PlayerHooks hooks_;

    bool definition_shown_ = false;
    DisplayMark phase_mark_;
    int32_t step_interval_;
    bool in_combo_rule_ = false;
};

}  // namespace lintora::player

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "speech/speech_engine.h"
#include "speech/speech_synthesizer.h"
#include "recording/lrc_text.h"
#include "sound/millisecond_clock.h"
#include "recording/mp3_tags.h"
#include "sound/sound_recorder.h"
#include "wordbank/study_state.h"
#include "wordbank/study_view.h"

namespace lintora::recording {

// What the recording pass asks of the main window beyond its controls.  Every hook may be left
// empty; an empty hook is skipped.
struct RecordingHooks {
    std::function<void()> apply_range;                 // ApplyRange: re-run the range query
    std::function<void()> stop_playback_timer;         // stop Timer1
    std::function<void(bool running)> set_step_timer;  // start or stop Timer3
    // mClockStart := start_ms (on the pass's clock), then start Timer2.
    std::function<void(int64_t start_ms)> start_clock;
    std::function<void()> stop_clock;  // stop Timer2
    // The interval of Timer3 in milliseconds (the speed box is locked while recording); the
    // default pace when empty.
    std::function<int32_t()> step_interval;
    // The next step of Timer3 comes `ms` from now rather than at the interval (a definition
    // read aloud is not cut off); the steps after it keep the interval.
    std::function<void(int64_t ms)> hold_step_timer;
};

// The recording pass of the main window: the record button (Command2), the recording timer
// (Timer3) and the stop button (Command1).  It drives the display through the view, the
// recorder through its command strings, and collects the lyrics text (mLrcText).
//
// Each word is spoken twice over: aloud through the speech engine, and as samples from the
// synthesizer that the recorder mixes in.  Both the lyrics stamps and the mixing position come
// from the step's place in the pass (each step one interval after the one before, or later
// after a definition read aloud: PassStepTimes), not from reading a clock, so a recording made
// in real time has the lyrics and the sound of the instant render.
class RecordingPass {
  public:
    RecordingPass(wordbank::StudyState& state, wordbank::StudyView& view, sound::SoundRecorder& recorder,
                  std::string sys_dir, RecordingHooks hooks,
                  sound::MillisecondClock clock = sound::SteadyMillisecondClock());

    // Either may be null: without speech the pass runs the same, silently.
    void SetSpeech(speech::SpeechEngine* engine, speech::SpeechSynthesizer* synthesizer);
    // Reads each definition aloud at its reveal step (off unless set); the lyrics stay the same.
    void SetSpeakDefinitions(bool speak) { speak_definitions_ = speak; }

    void Command2_Click();  // start
    void Timer3_Timer();    // one step: definition phase, then word phase
    void Command1_Click();  // stop; also run by the step after the last definition

    // A bank switch has stopped and saved the recorder and reset the controls itself; the pass
    // only forgets that it was running.
    void Abandon();

    bool recording() const { return recording_; }
    int16_t record_limit() const { return record_limit_; }      // mRecordLimit
    const LrcText& lrc() const { return lrc_; }                 // mLrcText
    int64_t clock_start_ms() const { return clock_start_ms_; }  // mClockStart

    // The clock text at this moment, as Label4 shows it while recording.
    std::string ClockNow() const;

    // The tags of the last recording: the bank (`bank`), the serials of its first and last
    // word recorded, its lyrics.
    Mp3Tags Tags(const std::string& bank) const;

  private:
    void DisableControls();
    void EnableControls();
    void SpeakWord();
    void SpeakDefinition();
    void NoteSerial();
    std::string CurrentField(std::string_view field) const;
    int32_t Interval() const;

    wordbank::StudyState& state_;
    wordbank::StudyView& view_;
    sound::SoundRecorder& recorder_;
    std::string sys_dir_;
    RecordingHooks hooks_;
    sound::MillisecondClock clock_;
    speech::SpeechEngine* engine_ = nullptr;
    speech::SpeechSynthesizer* synthesizer_ = nullptr;

    bool recording_ = false;
    bool speak_definitions_ = false;
    int32_t first_serial_ = 0;
    int32_t last_serial_ = 0;
    int16_t record_limit_ = 0;
    int64_t clock_start_ms_ = 0;
    int64_t step_ms_ = 0;       // from the start of the pass to the step being taken
    int64_t held_step_ms_ = 0;  // the length of this step when a definition holds it longer
    LrcText lrc_;
};

}  // namespace lintora::recording

/*
 * Runs a timed recording pass over the selected words. Command2_Click takes the range, locks the
 * controls, shows the first word, and starts the lyrics and the recorder. Each Timer3_Timer call
 * advances step_ms_ by one interval, or by a held length after a spoken definition, and alternates
 * between revealing the definition and moving to the next word. Command1_Click stops the recorder
 * and restores the controls. The lyrics stamps and the frame where synthesized speech is mixed
 * both come from step_ms_, while the pass's clock is read only for the clock display and for the
 * hold delay. The state carried between calls is step_ms_, held_step_ms_, record_limit_, the
 * serials and lrc_, together with the study state's cursor, mPosition and mDefinitionShown.
 */
#include "recording/recording_pass.h"

#include <cstdlib>

#include "player/speed_box.h"
#include "player/study_clock.h"
#include "player/word_display.h"
#include "recording/instant_render.h"
#include "recording/recording_selection.h"

namespace lintora::recording {

using wordbank::Control;

namespace {

// Label4 shows kClockStopped after a stop and kClockZero at the start of a pass; the two texts
// differ in their last separator.
constexpr const char* kClockStopped = "00:00:00";
constexpr const char* kClockZero = "00:00.00";

// The controls a recording locks: nothing may change the selection or the pace meanwhile.
constexpr Control kLockedControls[] = {
    Control::Check1, Control::Tool1,     Control::Tool2,        Control::Tool4,
    Control::Tool5,  Control::Text1,     Control::Text2,        Control::Combo1,
    Control::Check2, Control::MenuCards, Control::MenuWordList, Control::MenuQuickMp3};

}  // namespace

// The state, view and recorder are held by reference and must outlive the pass; the clock defaults
// to a steady clock and may be passed in instead.
RecordingPass::RecordingPass(wordbank::StudyState& state, wordbank::StudyView& view,
                             sound::SoundRecorder& recorder, std::string sys_dir, RecordingHooks hooks,
                             sound::MillisecondClock clock)
    : state_(state),
      view_(view),
      recorder_(recorder),
      sys_dir_(std::move(sys_dir)),
      hooks_(std::move(hooks)),
      clock_(std::move(clock)) {}

// The pass never deletes either pointer, and each is checked for null before every use.
void RecordingPass::SetSpeech(speech::SpeechEngine* engine,
                              speech::SpeechSynthesizer* synthesizer) {
    engine_ = engine;
    synthesizer_ = synthesizer;
}

// Measures the time passed on the pass's clock since clock_start_ms_, cut to whole seconds; during
// steps Label4 instead shows the second of step_ms_.
std::string RecordingPass::ClockNow() const {
    return player::ClockText(WholeSeconds(clock_() - clock_start_ms_));
}

// Falls back to player::kDefaultStepIntervalMs when no step_interval hook is set.
int32_t RecordingPass::Interval() const {
    return hooks_.step_interval ? hooks_.step_interval() : player::kDefaultStepIntervalMs;
}

// The read's status is ignored and value starts empty, so a field Field leaves unset gives an
// empty text to the lyrics and to speech.
std::string RecordingPass::CurrentField(std::string_view field) const {
    std::string value;
    (void)state_.gWordSet.Field(field, &value);
    return value;
}

// The playback timer is stopped too, so only Timer3 steps the display during the pass.
void RecordingPass::DisableControls() {
    for (Control control : kLockedControls) view_.SetEnabled(control, false);
    if (hooks_.stop_playback_timer) hooks_.stop_playback_timer();
}

// This does not mirror DisableControls: Tool2 stays disabled while the rest of the locked set is
// enabled again.
void RecordingPass::EnableControls() {
    view_.SetEnabled(Control::Tool1, true);
    view_.SetEnabled(Control::Tool2, false);
    view_.SetEnabled(Control::Tool4, true);
    view_.SetEnabled(Control::Tool5, true);
    for (Control control :
         {Control::Text1, Control::Text2, Control::Combo1, Control::Check1, Control::Check2,
          Control::MenuCards, Control::MenuWordList, Control::MenuQuickMp3}) {
        view_.SetEnabled(control, true);
    }
}

// The spoken text is Label5's caption, not a field of the word set; the engine speaks it even when
// not recording, but samples are mixed in only while the recorder runs and the text is non-empty.
void RecordingPass::SpeakWord() {
    const std::string text = view_.Caption(Control::Label5);
    if (engine_ != nullptr) engine_->Speak(text, speech::kSpeakFlags);
    if (synthesizer_ != nullptr && !text.empty() && recorder_.is_recording()) {
        // Placed at the step's own sample, wherever the timer happened to fire.
        const std::vector<int16_t> speech = synthesizer_->Synthesize(text);
        recorder_.SpeakAtFrame(speech, FrameAtMs(step_ms_));
    }
}

void RecordingPass::SpeakDefinition() {
    const std::string text = CurrentField(wordbank::kFieldDefinition);
    // An empty definition would only cut the word short.
    if (!speak_definitions_ || text.empty()) return;
    if (engine_ != nullptr) engine_->SpeakDefinition(text);
    if (synthesizer_ == nullptr || !recorder_.is_recording()) return;
    const std::vector<int16_t> speech = synthesizer_->SynthesizeDefinition(text);
    recorder_.SpeakAtFrame(speech, FrameAtMs(step_ms_));
    // The next word waits until the definition has been said, here as in the instant render.
    const int64_t step = player::RevealStepMs(Interval(), SpokenMs(speech));
    if (step <= Interval()) return;
    // Timer3_Timer adds this instead of Interval() to step_ms_ on the next tick and then clears
    // it.
    held_step_ms_ = step;
    if (hooks_.hold_step_timer) {
        // The delay counts from now: the step's due time (step_ms_ + step) less the time already
        // passed. E.g. step_ms_ 6000, step 4500 and 6040 ms elapsed put the next tick 4460 ms from
        // now, at 10500 on the pass's time.
        hooks_.hold_step_timer(step_ms_ + step - (clock_() - clock_start_ms_));
    }
}

// Leaves last_serial_ unchanged when the field cannot be read; strtol gives 0 for a text with no
// leading digits.
void RecordingPass::NoteSerial() {
    std::string serial;
    if (!state_.gWordSet.Field(wordbank::kFieldSerial, &serial).ok()) return;
    last_serial_ = static_cast<int32_t>(std::strtol(serial.c_str(), nullptr, 10));
}

Mp3Tags RecordingPass::Tags(const std::string& bank) const {
    return RecordingTags(bank, first_serial_, last_serial_, lrc_.text());
}

// A limit of 0 (an empty selection) returns with everything as it was. StartRecorder runs before
// SpeakWord, which mixes synthesized speech only when the recorder reports that it is recording,
// so the first word lands at frame 0.
void RecordingPass::Command2_Click() {
    const int16_t limit = TakeRecordingRange(state_, view_, hooks_.apply_range);
    if (limit == 0) return;
    record_limit_ = limit;

    (void)state_.gWordSet.MoveFirst();
    // mPosition counts from 1, and the slider range 1..record_limit_ follows it.
    state_.mPosition = 1;
    view_.SetSliderValue(1);
    view_.SetSliderMaximum(record_limit_);

    DisableControls();
    player::ShowFirstWord(state_, view_);

    step_ms_ = 0;
    held_step_ms_ = 0;
    view_.SetCaption(Control::Label4, kClockZero);
    lrc_.Begin(StampText(step_ms_), CurrentField(wordbank::kFieldWord));
    NoteSerial();
    // Both serials start at the first word; if its serial cannot be read, the previous pass's
    // value stays.
    first_serial_ = last_serial_;

    if (hooks_.set_step_timer) hooks_.set_step_timer(true);
    // The same start time goes to the clock hook, so Timer2's display and ClockNow measure from
    // one origin.
    clock_start_ms_ = clock_();
    if (hooks_.start_clock) hooks_.start_clock(clock_start_ms_);
    recording_ = true;

    sound::StartRecorder(recorder_, sys_dir_);
    SpeakWord();

    // While recording only stop (Command1) is usable; save (Command3) and record (Command2) are
    // off.
    view_.SetEnabled(Control::Command3, false);
    view_.SetEnabled(Control::Command1, true);
    view_.SetEnabled(Control::Command2, false);
}

// Each tick is one step. With a 3000 ms interval the steps fall at 0, 3000 and 6000; a held 4500
// after 6000 puts the next one at 10500.
void RecordingPass::Timer3_Timer() {
    if (!recording_) return;
    step_ms_ += held_step_ms_ > 0 ? held_step_ms_ : Interval();
    held_step_ms_ = 0;
    // The clock shows the second of this step, as the lyrics line does.
    view_.SetCaption(Control::Label4, player::ClockText(WholeSeconds(step_ms_)));

    // The phase is the shared flag rather than the definition label, so a word with an empty
    // definition still gets one line and the pass moves on.
    if (!state_.mDefinitionShown) {
        player::RevealDefinition(state_, view_);
        lrc_.Append(StampText(step_ms_), CurrentField(wordbank::kFieldDefinition));
        SpeakDefinition();
        return;
    }
    // The stop comes on the tick after the last word's definition phase, so the last word gets
    // both of its lyrics lines.
    if (state_.mPosition >= record_limit_) {
        Command1_Click();
        return;
    }
    // Clear, move, then show: the word's lyrics line is read from the new current record after the
    // cursor has moved.
    player::ClearWordDisplay(view_);
    (void)state_.gWordSet.MoveNext();
    state_.mPosition += 1;
    view_.SetSliderValue(state_.mPosition);
    player::ShowCurrentRecord(state_, view_);
    lrc_.Append(StampText(step_ms_), CurrentField(wordbank::kFieldWord));
    NoteSerial();
    SpeakWord();
}

// Also reached from Timer3_Timer after the last step. lrc_, the serials and record_limit_ are
// kept, so Tags still describes this pass after the stop.
void RecordingPass::Command1_Click() {
    sound::StopRecorder(recorder_, sys_dir_);
    recording_ = false;

    view_.SetSliderValue(1);
    view_.SetEnabled(Control::Check1, true);
    view_.SetEnabled(Control::Command1, false);
    view_.SetEnabled(Control::Command2, true);
    view_.SetEnabled(Control::Command3, true);
    EnableControls();

    if (hooks_.stop_clock) hooks_.stop_clock();
    view_.SetCaption(Control::Label4, kClockStopped);
    // Timer3 is stopped here, and a tick that still arrives returns at once because recording_ is
    // false.
    if (hooks_.set_step_timer) hooks_.set_step_timer(false);

    (void)state_.gWordSet.MoveFirst();
    state_.mPosition = 1;
    view_.SetSliderValue(1);
    player::ShowFirstWord(state_, view_);
}

// A Timer3 tick after this returns at once.
void RecordingPass::Abandon() {
    recording_ = false;
}

}  // namespace lintora::recording

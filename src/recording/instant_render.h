#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/status.h"
#include "speech/speech_synthesizer.h"
#include "recording/lrc_text.h"
#include "recording/mp3_encoder.h"

namespace lintora::recording {

// One recorded word: what is spoken and shown, the definition shown one step later, and its
// [序号] (the tags name the range by it).
struct RecordingWord {
    std::string word;
    std::string definition;
    int32_t serial = 0;
};

// How a recording is rendered beyond its words and pace.
struct RenderOptions {
    std::string bank;  // the tags' album and the start of their title
    // Reads each definition at its reveal step; the next word waits until it has been said
    // (player::RevealStepMs).
    bool speak_definitions = false;
    LrcEncoding lrc_encoding = LrcEncoding::kGbk;
    Mp3Settings mp3;
};

// The timing of a recording pass with step interval I: word k (from 1) at 2(k-1)*I, its
// definition at (2k-1)*I, the end at 2N*I.  `step` counts from 0 (word 1 is step 0).
inline int64_t StepTimeMs(int64_t step, int interval_ms) {
    return step * interval_ms;
}
// The frame of the speech track at a time, at the speech engine's rate.
inline size_t FrameAtMs(int64_t ms) {
    return static_cast<size_t>(ms * sound::kSpeechSampleRate / 1000);
}

// When each step of a pass comes, in milliseconds from its start: word k (from 0) at [2k], its
// definition at [2k+1], the end at [2N].  `spoken_ms[k]` is how long word k's definition is
// read aloud at its reveal (0, or missing, when it is not), which may hold the next step back.
std::vector<int64_t> PassStepTimes(size_t word_count, int interval_ms,
                                   const std::vector<int64_t>& spoken_ms = {});
// How long speech lasts from its first audible sample, in milliseconds.
int64_t SpokenMs(std::span<const int16_t> speech);

// The lyrics text a real-time pass over `words` at `interval_ms` builds, stamp for stamp, with
// its steps at `step_times` (PassStepTimes) or, without them, at the interval.
std::string RenderLrcText(const std::vector<RecordingWord>& words, int interval_ms,
                          const std::vector<int64_t>& step_times = {});

// The sound of that pass: each word's speech starting exactly at its stamp (and, when asked,
// each definition at its own), silence elsewhere, up to the pass's end, encoded as the saved
// recordings are and tagged with the bank, the serial range and the lyrics (also returned in
// `lrc_text` when given; `length_ms`, when given, gets how long it lasts).  Synthesis and
// encoding overlap on two threads.  Without a synthesizer (nullptr) the result is silent.
Status RenderMp3(const std::vector<RecordingWord>& words, int interval_ms,
                 speech::SpeechSynthesizer* synthesizer, std::string* mp3,
                 const RenderOptions& options = {}, std::string* lrc_text = nullptr,
                 int64_t* length_ms = nullptr);

// Renders NAME.mp3 and NAME.lrc without waiting for the pass: `name` is the chosen path
// without extension.  Both files are replaced when present, together or not at all.
// `length_ms`, when given, gets how long the recording lasts.
Status InstantRender(const std::vector<RecordingWord>& words, int interval_ms,
                     speech::SpeechSynthesizer* synthesizer, const std::string& name,
                     const RenderOptions& options = {}, int64_t* length_ms = nullptr);

}  // namespace lintora::recording

#pragma once

#include <cstdint>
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
    // Reads each definition at its reveal step; the next word cuts it off.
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

// The lyrics text a real-time pass over `words` at `interval_ms` builds, stamp for stamp.
std::string RenderLrcText(const std::vector<RecordingWord>& words, int interval_ms);

// The sound of that pass: each word's speech starting exactly at its stamp (and, when asked,
// each definition at its own), silence elsewhere, 2N*I long, encoded as the saved recordings
// are and tagged with the bank, the serial range and the lyrics.  Synthesis and encoding
// overlap on two threads.  Without a synthesizer (nullptr) the result is silent.
Status RenderMp3(const std::vector<RecordingWord>& words, int interval_ms,
                 speech::SpeechSynthesizer* synthesizer, std::string* mp3,
                 const RenderOptions& options = {});

// Renders NAME.mp3 and NAME.lrc without waiting for the pass: `name` is the chosen path
// without extension.  Both files are replaced when present, together or not at all.
Status InstantRender(const std::vector<RecordingWord>& words, int interval_ms,
                     speech::SpeechSynthesizer* synthesizer, const std::string& name,
                     const RenderOptions& options = {});

}  // namespace lintora::recording

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sound/speech_samples.h"

namespace lintora::speech {

// Every synthesized sample block has the sound room's speech format.
using sound::kSpeechSampleRate;

// Turns a text into speech samples, without playing them.  The recording mixes these samples
// into its capture, so this path never touches the sound output.
class SpeechSynthesizer {
  public:
    virtual ~SpeechSynthesizer() = default;

    // The spoken text as kSpeechSampleRate Hz mono 16-bit samples.  Empty for an empty text and
    // when no speech engine is available (speech is optional; callers go on without it).
    // Safe to call from any thread, also while the same engine is speaking.
    virtual std::vector<int16_t> Synthesize(std::string_view text) = 0;
    // A definition in the definitions' voice; empty where there is none.
    virtual std::vector<int16_t> SynthesizeDefinition(std::string_view text) {
        (void)text;
        return {};
    }
};

}  // namespace lintora::speech

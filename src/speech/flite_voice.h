#pragma once

#include <cstdint>
#include <string_view>

#include "speech/espeak_voice.h"

namespace lintora::speech {

// Debian's Flite voices, each in its own shared library (libflite_cmu_us_slt.so.1 for the
// voice "cmu_us_slt").  A voice is loaded on first use; one whose library is missing is
// unavailable.  Flite voices are not safe for concurrent use, so calls queue up.

bool FliteVoiceAvailable(std::string_view voice);

// Synthesizes `text` with `voice` at about `words_per_minute`, resampled to kSpeechSampleRate,
// and passes the samples to `sink`.  Returns false when the voice is unavailable or fails.
bool FliteSynthesize(std::string_view voice, std::string_view text, int32_t words_per_minute,
                     const SampleBlockSink& sink);

}  // namespace lintora::speech

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace lintora::speech {

// Receives synthesized samples (kSpeechSampleRate Hz mono 16-bit) block by block; returning
// false ends the synthesis early.
using SampleBlockSink = std::function<bool(const int16_t* samples, size_t count)>;

// The process-wide espeak-ng library.  It keeps global state, so every use goes through here,
// one at a time; calls from several threads queue up.

// The voice the program spoke with before voices could be chosen: espeak-ng's "en".
inline constexpr std::string_view kEspeakDefaultVoice = "en";

// True when the library and its English voice data could be loaded (tried once).
bool EspeakAvailable();
// True when the library is loaded and has data for `voice` (an espeak-ng voice name).
bool EspeakVoiceAvailable(std::string_view voice);

// Synthesizes `text` with `voice` at `words_per_minute`, passing the samples to `sink` as they
// are made.  Returns false when espeak-ng or the voice is unavailable or fails.
bool EspeakSynthesize(std::string_view voice, std::string_view text, int32_t words_per_minute,
                      const SampleBlockSink& sink);

}  // namespace lintora::speech

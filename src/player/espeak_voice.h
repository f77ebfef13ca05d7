#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace lintora::player {

// Receives synthesized samples (kSpeechSampleRate Hz mono 16-bit) block by block; returning
// false ends the synthesis early.
using SampleBlockSink = std::function<bool(const int16_t* samples, size_t count)>;

// The process-wide espeak-ng voice (English).  The library keeps global state, so every use
// goes through here, one at a time; calls from several threads queue up.

// True when the library and its English voice data could be loaded (tried once).
bool EspeakAvailable();

// Synthesizes `text` at `words_per_minute`, passing the samples to `sink` as they are made.
// Returns false when espeak-ng is unavailable or fails.
bool EspeakSynthesize(std::string_view text, int32_t words_per_minute, const SampleBlockSink& sink);

}  // namespace lintora::player

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "speech/espeak_voice.h"

namespace lintora::speech {

// espeak-ng's Mandarin voice that reads pinyin with tone numbers ("ping2 guo3"), where its
// plain "cmn" voice reads the tone digits as English numbers.
inline constexpr std::string_view kMandarinPinyinVoice = "cmn-latn-pinyin";
// The silence a punctuation mark makes between the pieces of a definition.
inline constexpr int kDefinitionPauseMs = 250;

// What a definition is read as: pinyin with tone numbers, spelled letters and "," for each
// pause, on one line ("ming2 ci2 , C D guang1 pan2").
std::string DefinitionReading(std::string_view definition);

// Reads a Chinese definition aloud in Mandarin at `words_per_minute` (see mandarin_reading.h):
// the syllables in espeak-ng's pinyin voice, letters in its English voice, a short silence for
// each pause.  False when a voice is missing or fails.
bool SynthesizeDefinitionSpeech(std::string_view definition, int32_t words_per_minute,
                                const SampleBlockSink& sink);

}  // namespace lintora::speech

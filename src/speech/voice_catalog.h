#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "speech/espeak_voice.h"

namespace lintora::speech {

enum class VoiceEngine { kEspeak, kFlite };

// A voice the learner can choose: its name on the command line and in the settings, what the
// menu and `voices` say about it, and the engine's own name for it.
struct VoiceInfo {
    std::string_view name;
    std::string_view description;
    VoiceEngine engine;
    std::string_view engine_voice;
};

// Every voice the program knows, in menu order; the first is the default (espeak-ng's "en",
// which speaks British English).
std::span<const VoiceInfo> AllVoices();
inline constexpr std::string_view kDefaultVoiceName = "espeak-en-gb";

// The voices whose data is installed (each is tried once, on first ask).
std::vector<const VoiceInfo*> AvailableVoices();
// The voice of that name, installed or not; nullptr for an unknown name.
const VoiceInfo* FindVoice(std::string_view name);
bool VoiceAvailable(const VoiceInfo& voice);

// The voice definitions are read with: espeak-ng's Mandarin (definition_speech.h).
const VoiceInfo& DefinitionVoice();

// Synthesizes `text` with `voice` at `words_per_minute` as kSpeechSampleRate Hz mono samples,
// passed to `sink` block by block.  False when the voice is unavailable or fails.
bool SynthesizeWithVoice(const VoiceInfo& voice, std::string_view text, int32_t words_per_minute,
                         const SampleBlockSink& sink);

}  // namespace lintora::speech

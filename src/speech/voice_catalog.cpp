/*
 * Holds the fixed table of selectable voices and a separate Mandarin voice for definitions, and
 * sends availability checks and synthesis to the espeak-ng or Flite functions by each voice's
 * engine. Lookups walk the table in order and return pointers into its static storage, which stay
 * valid for the whole run. The Mandarin entry lies outside the table, so AllVoices,
 * AvailableVoices and FindVoice never return it.
 */
#include "speech/voice_catalog.h"

#include "speech/definition_speech.h"
#include "speech/flite_voice.h"

namespace lintora::speech {
namespace {

// Entry order is menu order, and the first entry carries kDefaultVoiceName.
constexpr VoiceInfo kVoices[] = {
    {kDefaultVoiceName, "espeak-ng British English (the default)", VoiceEngine::kEspeak,
     kEspeakDefaultVoice},
    {"espeak-en-us", "espeak-ng American English", VoiceEngine::kEspeak, "en-us"},
    {"flite-slt", "Flite American English, female (slt)", VoiceEngine::kFlite, "cmu_us_slt"},
    {"flite-rms", "Flite American English, male (rms)", VoiceEngine::kFlite, "cmu_us_rms"},
    {"flite-awb", "Flite Scottish English, male (awb)", VoiceEngine::kFlite, "cmu_us_awb"},
    {"flite-kal", "Flite American English, male, diphone (kal)", VoiceEngine::kFlite, "cmu_us_kal"},
};

constexpr VoiceInfo kMandarin = {"espeak-cmn", "espeak-ng Mandarin Chinese (pinyin)",
                                 VoiceEngine::kEspeak, kMandarinPinyinVoice};

}  // namespace

std::span<const VoiceInfo> AllVoices() {
    return kVoices;
}

const VoiceInfo& DefinitionVoice() {
    return kMandarin;
}

bool VoiceAvailable(const VoiceInfo& voice) {
    switch (voice.engine) {
        case VoiceEngine::kEspeak:
            return EspeakVoiceAvailable(voice.engine_voice);
        case VoiceEngine::kFlite:
            return FliteVoiceAvailable(voice.engine_voice);
    }
    // Reached only for an engine value outside the two named cases.
    return false;
}

// Keeps table order, so the default voice comes first only when it is installed.
std::vector<const VoiceInfo*> AvailableVoices() {
    std::vector<const VoiceInfo*> available;
    for (const VoiceInfo& voice : kVoices) {
        if (VoiceAvailable(voice)) available.push_back(&voice);
    }
    return available;
}

const VoiceInfo* FindVoice(std::string_view name) {
    for (const VoiceInfo& voice : kVoices) {
        if (voice.name == name) return &voice;
    }
    return nullptr;
}

bool SynthesizeWithVoice(const VoiceInfo& voice, std::string_view text, int32_t words_per_minute,
                         const SampleBlockSink& sink) {
    switch (voice.engine) {
        case VoiceEngine::kEspeak:
            return EspeakSynthesize(voice.engine_voice, text, words_per_minute, sink);
        case VoiceEngine::kFlite:
            return FliteSynthesize(voice.engine_voice, text, words_per_minute, sink);
    }
    return false;
}

}  // namespace lintora::speech

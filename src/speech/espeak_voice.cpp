/*
 * Wraps the process-wide espeak-ng library behind VoiceMutex. Every call takes that lock,
 * initializes the library once in synchronous mode, and reloads the voice only when it differs
 * from the one last loaded. EspeakSynthesize passes a SynthesisJob as user data, and ReceiveBlock
 * forwards each block from it to the caller's sink; a sink returning false makes the library
 * abort.
 */
#include "speech/espeak_voice.h"

#include <espeak-ng/speak_lib.h>

#include <mutex>
#include <string>

#include "speech/speech_synthesizer.h"

namespace lintora::speech {
namespace {

// Short blocks so that the first samples of a word are ready soon after the call.
constexpr int kBlockMilliseconds = 20;
// Requested speeds are clamped to this range before being set.
constexpr int kMinRate = espeakRATE_MINIMUM;
constexpr int kMaxRate = espeakRATE_MAXIMUM;

std::mutex& VoiceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Lives on EspeakSynthesize's stack; synchronous output means every callback runs within
// espeak_Synth, while the job still exists.
struct SynthesisJob {
    const SampleBlockSink* sink = nullptr;
    bool stopped = false;
};

int ReceiveBlock(short* samples, int count, espeak_EVENT* events) {
    auto* job = events != nullptr ? static_cast<SynthesisJob*>(events->user_data) : nullptr;
    // Returning 0 lets synthesis continue, so a call without events simply delivers nothing.
    if (job == nullptr) return 0;
    if (!job->stopped && samples != nullptr && count > 0) {
        // Once stopped, later blocks are no longer handed to the sink.
        job->stopped = !(*job->sink)(samples, static_cast<size_t>(count));
    }
    // A nonzero return asks espeak-ng to abort the synthesis.
    return job->stopped ? 1 : 0;
}

// The voice the library has loaded; guarded by VoiceMutex.
std::string& LoadedVoice() {
    static std::string voice;
    return voice;
}

// Runs under VoiceMutex.
bool LoadLibraryLocked() {
    // Initialization is attempted once per process; a failure is remembered and never retried.
    static const bool loaded = [] {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kBlockMilliseconds, nullptr,
                                           espeakINITIALIZE_DONT_EXIT);
        // An output rate other than the program's speech rate counts as failure, and the callback
        // is never installed.
        if (rate != sound::kSpeechSampleRate) return false;
        espeak_SetSynthCallback(&ReceiveBlock);
        return true;
    }();
    return loaded;
}

// Runs under VoiceMutex.  Switching voices reloads their data, so the voice loaded last stays.
bool SelectVoiceLocked(std::string_view voice) {
    if (!LoadLibraryLocked()) return false;
    if (LoadedVoice() == voice) return true;
    const std::string name(voice);
    if (espeak_SetVoiceByName(name.c_str()) != EE_OK) {
        // Cleared so that the next call retries loading instead of assuming the old voice is still
        // loaded.
        LoadedVoice().clear();
        return false;
    }
    LoadedVoice() = name;
    return true;
}

}  // namespace

bool EspeakAvailable() {
    return EspeakVoiceAvailable(kEspeakDefaultVoice);
}

bool EspeakVoiceAvailable(std::string_view voice) {
    std::lock_guard<std::mutex> lock(VoiceMutex());
    return SelectVoiceLocked(voice);
}

bool EspeakSynthesize(std::string_view voice, std::string_view text, int32_t words_per_minute,
                      const SampleBlockSink& sink) {
    std::lock_guard<std::mutex> lock(VoiceMutex());
    if (!SelectVoiceLocked(voice)) return false;
    // An empty text still checks the voice, and then succeeds without any sound.
    if (text.empty()) return true;
    int rate = words_per_minute;
    if (rate < kMinRate) rate = kMinRate;
    if (rate > kMaxRate) rate = kMaxRate;
    espeak_SetParameter(espeakRATE, rate, 0);
    const std::string terminated(text);
    SynthesisJob job{&sink};
    // The length includes the terminating NUL; position 0 with POS_CHARACTER starts at the first
    // character.
    const espeak_ERROR error = espeak_Synth(terminated.c_str(), terminated.size() + 1, 0,
                                            POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &job);
    return error == EE_OK;
}

}  // namespace lintora::speech

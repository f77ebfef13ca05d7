#include "speech/flite_voice.h"

#include <dlfcn.h>
#include <flite/flite.h>

#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "speech/resample.h"
#include "speech/speech_synthesizer.h"

namespace lintora::speech {
namespace {

// Flite's own pace in words per minute, measured against espeak-ng on running text: the
// stretch that makes a Flite voice as fast as espeak-ng at a given speed.
constexpr float kFliteNaturalWordsPerMinute = 170.0F;
// Blocks handed to the sink, so that a word cut off stops within this much sound.
constexpr size_t kBlockFrames = sound::kSpeechSampleRate / 50;

// Synthesis only reads a voice, so several threads may synthesize at once under a shared lock;
// loading a voice and changing its pace take it exclusively.
std::shared_mutex& FliteMutex() {
    static std::shared_mutex mutex;
    return mutex;
}

// Runs under FliteMutex, held exclusively.  The library handle stays open for the life of the
// process: the voice points into it.
cst_voice* LoadVoiceLocked(std::string_view voice) {
    static std::map<std::string, cst_voice*, std::less<>> voices;
    if (const auto it = voices.find(voice); it != voices.end()) return it->second;
    static const bool initialised = [] {
        flite_init();
        return true;
    }();
    (void)initialised;
    const std::string name(voice);
    cst_voice* loaded = nullptr;
    if (void* library = dlopen(("libflite_" + name + ".so.1").c_str(), RTLD_NOW | RTLD_LOCAL)) {
        using Register = cst_voice* (*)(const char*);
        auto* registration =
            reinterpret_cast<Register>(dlsym(library, ("register_" + name).c_str()));
        if (registration != nullptr) loaded = registration(nullptr);
        if (loaded == nullptr) dlclose(library);
    }
    voices.emplace(name, loaded);
    return loaded;
}

}  // namespace

bool FliteVoiceAvailable(std::string_view voice) {
    std::lock_guard<std::shared_mutex> lock(FliteMutex());
    return LoadVoiceLocked(voice) != nullptr;
}

bool FliteSynthesize(std::string_view voice, std::string_view text, int32_t words_per_minute,
                     const SampleBlockSink& sink) {
    const float stretch = kFliteNaturalWordsPerMinute /
                          static_cast<float>(words_per_minute > 0 ? words_per_minute : 1);
    cst_voice* loaded = nullptr;
    {
        std::lock_guard<std::shared_mutex> lock(FliteMutex());
        loaded = LoadVoiceLocked(voice);
        if (loaded == nullptr) return false;
        if (get_param_float(loaded->features, "duration_stretch", 0.0F) != stretch) {
            feat_set_float(loaded->features, "duration_stretch", stretch);
        }
    }
    if (text.empty()) return true;
    std::vector<int16_t> samples;
    {
        std::shared_lock<std::shared_mutex> lock(FliteMutex());
        // Another thread may have set a different pace meanwhile; this text takes that one.
        const std::string terminated(text);
        cst_wave* wave = flite_text_to_wave(terminated.c_str(), loaded);
        if (wave == nullptr) return false;
        if (wave->num_channels == 1 && wave->num_samples > 0) {
            samples = Resample(
                std::span<const int16_t>(wave->samples, static_cast<size_t>(wave->num_samples)),
                wave->sample_rate, sound::kSpeechSampleRate);
        }
        delete_wave(wave);
    }
    for (size_t at = 0; at < samples.size(); at += kBlockFrames) {
        if (!sink(samples.data() + at, std::min(kBlockFrames, samples.size() - at))) break;
    }
    return true;
}

}  // namespace lintora::speech

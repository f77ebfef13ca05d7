/*
 * Plays speech on one background thread. Speak and SpeakDefinition pass text and a voice to
 * Enqueue, which replaces any waiting text and bumps generation_ under mutex_; SpeechLoop wakes,
 * takes the text and hands it to Say, which synthesizes it and plays it through SoundOutput. A
 * change of generation_ stops a synthesis in progress and keeps a stale one from playing.
 * Synthesize and SynthesizeDefinition run on the caller's thread and bypass the queue.
 */
#include "player/espeak_speech_engine.h"

#include <utility>

#include "player/espeak_voice.h"
#include "player/sound_output.h"

namespace lintora::player {

// The thread starts running SpeechLoop as soon as it is constructed, so mutex_, wake_ and the
// other members it touches must be declared, and therefore constructed, before speech_thread_.
EspeakSpeechEngine::EspeakSpeechEngine()
    : voice_(FindVoice(kDefaultVoiceName)),
      sound_(std::make_unique<SoundOutput>()),
      speech_thread_([this] { SpeechLoop(); }) {}

EspeakSpeechEngine::~EspeakSpeechEngine() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
    }
    // A running Say sees the new generation, and its sink returns false, so join does not wait for
    // a whole text to finish.
    ++generation_;  // ends a synthesis in progress
    wake_.notify_all();
    speech_thread_.join();
    // Stopping after join means the thread can no longer start a new Play behind it.
    sound_->Stop();
}

// Both names are ignored; the call only loads espeak-ng and its default voice once, and the result
// is dropped.
void EspeakSpeechEngine::Register(std::string_view, std::string_view) {
    (void)EspeakAvailable();
}

void EspeakSpeechEngine::SetSpeed(int32_t speed) {
    // Read at the start of each synthesis, so a change applies from the next text on.
    speed_ = speed;
}

void EspeakSpeechEngine::SetFirstSamplesListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    first_samples_listener_ = std::move(listener);
}

void EspeakSpeechEngine::SetSoundReachableListener(std::function<void(bool)> listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    sound_reachable_listener_ = std::move(listener);
}

bool EspeakSpeechEngine::SetVoice(std::string_view name) {
    const VoiceInfo* voice = FindVoice(name);
    // On failure voice_ keeps the voice it had.
    if (voice == nullptr || !VoiceAvailable(*voice)) return false;
    voice_ = voice;
    return true;
}

void EspeakSpeechEngine::Speak(std::string_view text, int32_t /*flags*/) {
    // The flags are ignored: every text interrupts, as Enqueue does for all callers.
    Enqueue(text, *voice_.load());
}

void EspeakSpeechEngine::SpeakDefinition(std::string_view text) {
    Enqueue(text, DefinitionVoice());
}

void EspeakSpeechEngine::Enqueue(std::string_view text, const VoiceInfo& voice) {
    // Every caller speaks at the very-high priority: the new text replaces whatever is
    // sounding or still waiting.  The speech thread cuts the old one off as it takes this one.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
        // Only the latest text waits: two quick calls leave just the second. The voice is kept by
        // pointer, so it must outlive the pending text.
        pending_ = PendingSpeech{std::string(text), &voice};
    }
    wake_.notify_one();
}

std::vector<int16_t> EspeakSpeechEngine::Synthesize(std::string_view text) {
    return SynthesizeAll(*voice_.load(), text);
}

std::vector<int16_t> EspeakSpeechEngine::SynthesizeDefinition(std::string_view text) {
    return SynthesizeAll(DefinitionVoice(), text);
}

std::vector<int16_t> EspeakSpeechEngine::SynthesizeAll(const VoiceInfo& voice,
                                                       std::string_view text) {
    std::vector<int16_t> samples;
    // The sink always returns true, so the whole text is collected whatever generation_ does.
    SynthesizeWithVoice(voice, text, speed_.load(), [&samples](const int16_t* block, size_t count) {
        samples.insert(samples.end(), block, block + count);
        return true;
    });
    return samples;
}

void EspeakSpeechEngine::SpeechLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The predicate covers spurious wake-ups and notifications sent before the thread began
        // waiting.
        wake_.wait(lock, [this] { return quitting_ || pending_.has_value(); });
        // Quitting is checked first, so a text still pending at destruction is dropped.
        if (quitting_) return;
        const PendingSpeech speech = std::move(*pending_);
        pending_.reset();
        // Read under the same lock Enqueue holds while bumping it, so this value belongs to the
        // text just taken; any later Enqueue changes it.
        const uint64_t generation = generation_.load();
        // Unlocked during synthesis and playback so that Enqueue can queue the next text
        // meanwhile.
        lock.unlock();
        Say(speech, generation);
        lock.lock();
    }
}

void EspeakSpeechEngine::Say(const PendingSpeech& speech, uint64_t generation) {
    std::function<void()> first_samples;
    std::function<void(bool)> reachable_listener;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copies let the listeners run without the lock and untouched by a concurrent Set call.
        first_samples = first_samples_listener_;
        reachable_listener = sound_reachable_listener_;
    }
    sound_->Stop();  // the text before stops where this one is spoken
    std::vector<int16_t> samples;
    SynthesizeWithVoice(*speech.voice, speech.text, speed_.load(),
                        [&](const int16_t* block, size_t count) {
                            // A newer text cuts this one off.
                            if (generation_.load() != generation) return false;
                            // Fires once per text, on its first block, and not at all for a text
                            // cut off before any samples.
                            if (samples.empty() && first_samples) first_samples();
                            samples.insert(samples.end(), block, block + count);
                            return true;
                        });
    // A text cut off or with no samples plays nothing and leaves the reachability state as it was.
    if (generation_.load() != generation || samples.empty()) return;
    const bool reachable = sound_->Play(samples);
    // sound_reachable_ is touched only on this thread; the listener hears only changes.
    if (reachable != sound_reachable_) {
        sound_reachable_ = reachable;
        if (reachable_listener) reachable_listener(reachable);
    }
}

}  // namespace lintora::player

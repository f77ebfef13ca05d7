/*
 * Runs all speaking on one background thread. The speaking methods only store the newest request
 * under the mutex, bump the generation counter and wake the thread. SpeechLoop serves either an
 * open request or the pending text. Say synthesizes the whole text into memory, gives up as soon
 * as the generation changes, and hands the result to the sound output in a single Play. The
 * synthesis-only methods run on the caller's thread with the current voice and speed.
 */
#include "speech/desktop_speech_engine.h"

#include <utility>

#include "speech/definition_speech.h"
#include "speech/espeak_voice.h"
#include "speech/pinyin_dictionary.h"
#include "sound/sound_output.h"

namespace lintora::speech {

DesktopSpeechEngine::DesktopSpeechEngine()
    : voice_(FindVoice(kDefaultVoiceName)),
      sound_(std::make_unique<sound::SoundOutput>()),
      speech_thread_([this] { SpeechLoop(); }) {}

DesktopSpeechEngine::~DesktopSpeechEngine() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
    }
    // Bumped after quitting_ is set, so a Say in progress sees the change in its sink and returns
    // before join waits on it.
    ++generation_;  // ends a synthesis in progress
    wake_.notify_all();
    speech_thread_.join();
    // Runs after join, once the speech thread no longer touches the sound output.
    sound_->Stop();
}

void DesktopSpeechEngine::Register(std::string_view, std::string_view) {
    (void)EspeakAvailable();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Served by SpeechLoop, which opens the sound output and loads the pinyin dictionary away
        // from the caller's thread.
        open_sound_ = true;
    }
    wake_.notify_one();
}

void DesktopSpeechEngine::SetSpeed(int32_t speed) {
    speed_ = speed;
}

void DesktopSpeechEngine::SetFirstSamplesListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    first_samples_listener_ = std::move(listener);
}

void DesktopSpeechEngine::SetSoundReachableListener(std::function<void(bool)> listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    sound_reachable_listener_ = std::move(listener);
}

bool DesktopSpeechEngine::SetVoice(std::string_view name) {
    const VoiceInfo* voice = FindVoice(name);
    if (voice == nullptr || !VoiceAvailable(*voice)) return false;
    voice_ = voice;
    return true;
}

void DesktopSpeechEngine::Speak(std::string_view text, int32_t /*flags*/) {
    // The voice is read once here, so a later SetVoice does not change text that is already
    // queued.
    Enqueue({std::string(text), voice_.load(), {}});
}

void DesktopSpeechEngine::SpeakDefinition(std::string_view text) {
    Enqueue({std::string(text), nullptr, {}});
}

void DesktopSpeechEngine::SpeakDefinitionTimed(std::string_view text, SpeechEnd ends) {
    Enqueue({std::string(text), nullptr, std::move(ends)});
}

void DesktopSpeechEngine::Enqueue(PendingSpeech speech) {
    // Every caller speaks at the very-high priority: the new text replaces whatever is
    // sounding or still waiting.  The speech thread cuts the old one off as it takes this one.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only one request is held: a second Enqueue before the thread takes the first overwrites
        // it, and the first is never spoken.
        ++generation_;
        pending_ = std::move(speech);
    }
    wake_.notify_one();
}

std::vector<int16_t> DesktopSpeechEngine::Synthesize(std::string_view text) {
    return SynthesizeAll(*voice_.load(), text);
}

std::vector<int16_t> DesktopSpeechEngine::SynthesizeDefinition(std::string_view text) {
    std::vector<int16_t> samples;
    SynthesizeDefinitionSpeech(text, speed_.load(), [&samples](const int16_t* block, size_t count) {
        samples.insert(samples.end(), block, block + count);
        return true;
    });
    return samples;
}

std::vector<int16_t> DesktopSpeechEngine::SynthesizeAll(const VoiceInfo& voice,
                                                       std::string_view text) {
    std::vector<int16_t> samples;
    SynthesizeWithVoice(voice, text, speed_.load(), [&samples](const int16_t* block, size_t count) {
        samples.insert(samples.end(), block, block + count);
        return true;
    });
    return samples;
}

void DesktopSpeechEngine::SpeechLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quitting_ || open_sound_ || pending_.has_value(); });
        if (quitting_) return;
        if (open_sound_) {
            open_sound_ = false;
            // Copied under the lock so that a concurrent SetSoundReachableListener cannot replace
            // it while it runs unlocked.
            const std::function<void(bool)> listener = sound_reachable_listener_;
            lock.unlock();
            NoteReachable(sound_->Open(), listener);
            // The word list takes a moment to read: not at the first definition.
            (void)InstalledPinyinDictionary();
            lock.lock();
            continue;
        }
        const PendingSpeech speech = std::move(*pending_);
        pending_.reset();
        // Read while the lock is still held, so it is the generation of the Enqueue that stored
        // this text; any later Enqueue makes the two differ.
        const uint64_t generation = generation_.load();
        lock.unlock();
        Say(speech, generation);
        lock.lock();
    }
}

void DesktopSpeechEngine::Say(const PendingSpeech& speech, uint64_t generation) {
    std::function<void()> first_samples;
    std::function<void(bool)> reachable_listener;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        first_samples = first_samples_listener_;
        reachable_listener = sound_reachable_listener_;
    }
    // The old word falls silent before synthesis starts, so it does not sound on while the new one
    // is computed.
    sound_->Stop();  // the text before stops where this one is spoken
    std::vector<int16_t> samples;
    const SampleBlockSink sink = [&](const int16_t* block, size_t count) {
        // A newer text cuts this one off.
        if (generation_.load() != generation) return false;
        // Fires while nothing has been collected yet, that is, at the first block.
        if (samples.empty() && first_samples) first_samples();
        samples.insert(samples.end(), block, block + count);
        return true;
    };
    if (speech.voice != nullptr) {
        SynthesizeWithVoice(*speech.voice, speech.text, speed_.load(), sink);
    } else {
        SynthesizeDefinitionSpeech(speech.text, speed_.load(), sink);
    }
    // A text cut off by a newer one is never played, and neither is one that produced no samples.
    if (generation_.load() != generation || samples.empty()) return;
    const auto started = std::chrono::steady_clock::now();
    NoteReachable(sound_->Play(samples), reachable_listener);
    if (speech.ends) {
        // The end time is when Play started plus the samples at 22050 Hz: 44100 samples give
        // 2,000,000 µs, two seconds later.
        speech.ends(started + std::chrono::microseconds(static_cast<int64_t>(samples.size()) *
                                                        1'000'000 / kSpeechSampleRate));
    }
}

void DesktopSpeechEngine::NoteReachable(bool reachable,
                                        const std::function<void(bool)>& listener) {
    // Only changes reach the listener. Because the flag starts true, a first successful Play
    // reports nothing.
    if (reachable == sound_reachable_) return;
    sound_reachable_ = reachable;
    if (listener) listener(reachable);
}

}  // namespace lintora::speech

/*
 * Speaks text through espeak-ng on a dedicated synthesis thread and plays the resulting samples on
 * a Qt sound thread. Enqueue stores the newest text under mutex_, bumps generation_ and wakes
 * SynthesisLoop. The loop synthesizes block by block, drops its work once generation_ moves on,
 * and posts the samples to the sound thread, which creates one SoundOutput on first use.
 * Synthesize and SynthesizeDefinition instead return samples on the calling thread. The destructor
 * joins the synthesis thread before tearing down the sound thread, because the loop posts to
 * sound_context_.
 */
#include "player/espeak_speech_engine.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <utility>

#include "player/espeak_voice.h"
#include "player/sound_output.h"

namespace lintora::player {

EspeakSpeechEngine::EspeakSpeechEngine()
    : voice_(FindVoice(kDefaultVoiceName)), synthesis_thread_([this] { SynthesisLoop(); }) {}

EspeakSpeechEngine::~EspeakSpeechEngine() {
    {
        // quitting_ is set under the mutex so the waiting loop cannot test its predicate between
        // this store and the notify.
        std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
    }
    ++generation_;  // ends a synthesis in progress
    wake_.notify_all();
    synthesis_thread_.join();
    if (sound_thread_) {
        // The SoundOutput is destroyed on the sound thread, where it was created, and the blocking
        // call waits for that before the thread is stopped.
        QMetaObject::invokeMethod(
            sound_context_, [this] { sound_.reset(); }, Qt::BlockingQueuedConnection);
        sound_thread_->quit();
        sound_thread_->wait();
        delete sound_context_;
    }
}

// The arguments are ignored; the call only triggers EspeakAvailable's one-time load.
void EspeakSpeechEngine::Register(std::string_view, std::string_view) {
    (void)EspeakAvailable();
}

void EspeakSpeechEngine::SetSpeed(int32_t speed) {
    speed_ = speed;
}

void EspeakSpeechEngine::SetFirstSamplesListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    first_samples_listener_ = std::move(listener);
}

bool EspeakSpeechEngine::SetVoice(std::string_view name) {
    const VoiceInfo* voice = FindVoice(name);
    // An unknown name, or a voice whose data cannot be loaded, leaves the current voice in place.
    if (voice == nullptr || !VoiceAvailable(*voice)) return false;
    voice_ = voice;
    return true;
}

void EspeakSpeechEngine::Speak(std::string_view text, int32_t /*flags*/) {
    Enqueue(text, *voice_.load());
}

void EspeakSpeechEngine::SpeakDefinition(std::string_view text) {
    Enqueue(text, DefinitionVoice());
}

void EspeakSpeechEngine::Enqueue(std::string_view text, const VoiceInfo& voice) {
    // Every caller speaks at the very-high priority: the new text replaces whatever is
    // sounding or still waiting.  The sound thread exists before the synthesis thread can
    // see the text (it posts there).
    StartSoundThread();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
        // This is a single slot: a text the loop has not yet picked up is overwritten, not queued.
        pending_ = PendingSpeech{std::string(text), &voice};
    }
    wake_.notify_one();
    // Silences the older text; its late Play posts also see the bumped generation and do nothing.
    PostToSound([](SoundOutput& sound) { sound.Stop(); });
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
    // Runs on the caller's thread and never ends early, since this sink always returns true.
    SynthesizeWithVoice(voice, text, speed_.load(), [&samples](const int16_t* block, size_t count) {
        samples.insert(samples.end(), block, block + count);
        return true;
    });
    return samples;
}

void EspeakSpeechEngine::SynthesisLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The predicate is tested under mutex_, so a text stored by Enqueue before the wait is not
        // missed.
        wake_.wait(lock, [this] { return quitting_ || pending_.has_value(); });
        if (quitting_) return;
        const PendingSpeech speech = std::move(*pending_);
        pending_.reset();
        // Read under the same lock as pending_, so this is the generation Enqueue set for this
        // text.
        const uint64_t generation = generation_.load();
        const std::function<void()> listener = first_samples_listener_;
        // Unlocked during synthesis so Enqueue can store a newer text meanwhile; the listener was
        // copied because it may be replaced in the meantime.
        lock.unlock();

        std::vector<int16_t> samples;
        SynthesizeWithVoice(*speech.voice, speech.text, speed_.load(),
                            [&](const int16_t* block, size_t count) {
                                // A newer text cuts this one off.
                                if (generation_.load() != generation) return false;
                                // Runs on the synthesis thread, at most once per text, before the
                                // first block is kept.
                                if (samples.empty() && listener) listener();
                                samples.insert(samples.end(), block, block + count);
                                return true;
                            });
        if (generation_.load() == generation && !samples.empty()) {
            // The generation is checked again on the sound thread, because a newer text may arrive
            // while this post waits in the queue.
            PostToSound([this, generation, samples = std::move(samples)](SoundOutput& sound) {
                if (generation_.load() == generation) sound.Play(samples);
            });
        }
        lock.lock();
    }
}

void EspeakSpeechEngine::StartSoundThread() {
    // Sound needs a Qt event loop, which needs the application object; without one, speech
    // is synthesized but not played.  Called from the thread that speaks only.
    if (sound_thread_ || QCoreApplication::instance() == nullptr) return;
    sound_thread_ = std::make_unique<QThread>();
    sound_context_ = new QObject;
    sound_context_->moveToThread(sound_thread_.get());
    sound_thread_->start();
}

void EspeakSpeechEngine::PostToSound(std::function<void(SoundOutput& sound)> action) {
    QObject* context = sound_context_;
    // Without a sound thread, which needs an application object, the action is dropped.
    if (context == nullptr) return;
    QMetaObject::invokeMethod(
        context,
        [this, action = std::move(action)] {
            // Created on the sound thread at first use, so its Qt objects belong to that thread.
            if (!sound_) sound_ = std::make_unique<SoundOutput>();
            action(*sound_);
        },
        Qt::QueuedConnection);
}

}  // namespace lintora::player

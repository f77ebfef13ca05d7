#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "speech/speech_engine.h"
#include "speech/speech_synthesizer.h"
#include "speech/voice_catalog.h"

namespace lintora::sound {
class SoundOutput;
}

namespace lintora::speech {

// The program's speech engine: the chosen voice (espeak-ng or Flite, speed read as words per
// minute) and the sound output, both driven from one speech thread.  Speak only hands the text
// over, so the user-interface thread never waits, not even for a sound server that hangs.
// Without speech data or a sound server the affected part is skipped silently.
class DesktopSpeechEngine : public SpeechEngine, public SpeechSynthesizer {
  public:
    DesktopSpeechEngine();
    ~DesktopSpeechEngine() override;

    DesktopSpeechEngine(const DesktopSpeechEngine&) = delete;
    DesktopSpeechEngine& operator=(const DesktopSpeechEngine&) = delete;

    // The engine needs no caller identity; the call loads the voice early and connects to the
    // sound server in the background, so that the first word is as prompt as the rest.
    void Register(std::string_view site, std::string_view application) override;
    void SetSpeed(int32_t speed) override;
    // Cuts off the word still sounding (every caller speaks at the very-high priority) and
    // speaks `text`; returns at once.
    void Speak(std::string_view text, int32_t flags) override;
    void SpeakDefinition(std::string_view text) override;
    void SpeakDefinitionTimed(std::string_view text, SpeechEnd ends) override;

    bool SetVoice(std::string_view name) override;
    const VoiceInfo& voice() const { return *voice_.load(); }

    // Synthesis without sound output, at the current speed; blocks the calling thread only.
    std::vector<int16_t> Synthesize(std::string_view text) override;
    std::vector<int16_t> SynthesizeDefinition(std::string_view text) override;

    // Called on the speech thread when the first samples of a spoken text are ready.
    // Measurement aid; set it before speaking.
    void SetFirstSamplesListener(std::function<void()> listener);
    // Called on the speech thread when a word reaches a sound server after none could be
    // reached, and the other way round (true: sound works).  Set it before speaking.
    void SetSoundReachableListener(std::function<void(bool reachable)> listener);

  private:
    struct PendingSpeech {
        std::string text;
        const VoiceInfo* voice;  // nullptr: a definition, read in Mandarin
        SpeechEnd ends;
    };

    void Enqueue(PendingSpeech speech);
    void NoteReachable(bool reachable, const std::function<void(bool)>& listener);
    std::vector<int16_t> SynthesizeAll(const VoiceInfo& voice, std::string_view text);
    void SpeechLoop();
    void Say(const PendingSpeech& speech, uint64_t generation);

    std::atomic<int32_t> speed_{kStartSpeed};
    std::atomic<const VoiceInfo*> voice_;
    std::atomic<uint64_t> generation_{0};  // bumped by every speak; older words stop

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<PendingSpeech> pending_;                 // guarded by mutex_
    bool quitting_ = false;                                // guarded by mutex_
    bool open_sound_ = false;                              // guarded by mutex_
    std::function<void()> first_samples_listener_;         // guarded by mutex_
    std::function<void(bool)> sound_reachable_listener_;  // guarded by mutex_

    std::unique_ptr<sound::SoundOutput> sound_;  // used on the speech thread only
    bool sound_reachable_ = true;         // what the listener heard last; speech thread only
    std::thread speech_thread_;           // last: starts once everything above exists
};

}  // namespace lintora::speech

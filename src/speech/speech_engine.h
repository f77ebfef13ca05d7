#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

namespace lintora::speech {

// Flags of every speak call: very-high priority (128, interrupts the word still sounding) plus
// the plain-text type (16).
inline constexpr int32_t kSpeakFlags = 144;
inline constexpr int32_t kSpeakPriorityVeryHigh = 128;
// What start-up passes: both register texts are eight blanks, and the speed is 120.
inline constexpr std::string_view kRegisterText = "        ";
inline constexpr int32_t kStartSpeed = 120;

// The speech engine of the program (one instance, shared by every caller).  Each call returns
// at once and never reports failure: speech is optional, and without it the callers' display,
// timing and recording stay the same.
class SpeechEngine {
  public:
    virtual ~SpeechEngine() = default;

    // Names the calling site and application to the engine; called once at start-up.
    virtual void Register(std::string_view site, std::string_view application) = 0;
    // Speaking rate in words per minute.
    virtual void SetSpeed(int32_t speed) = 0;
    // Starts speaking `text` in the background; with the very-high priority flag a new text cuts
    // off the one still sounding.  An empty text makes no sound.
    virtual void Speak(std::string_view text, int32_t flags) = 0;
    // Reads a definition aloud in the definitions' voice, at the same priority: it cuts off the
    // word still sounding and is cut off by the next word.  Engines without such a voice stay
    // silent.
    virtual void SpeakDefinition(std::string_view text) { (void)text; }
    // As SpeakDefinition, and `ends` learns when the definition will have been said: called on
    // the engine's own thread soon after this call, once its length is known; not called when
    // nothing is spoken or a newer text came first.  Engines that cannot tell never call it.
    using SpeechEnd = std::function<void(std::chrono::steady_clock::time_point ends)>;
    virtual void SpeakDefinitionTimed(std::string_view text, SpeechEnd ends) {
        (void)ends;
        SpeakDefinition(text);
    }
    // Chooses the voice words are read with (a name of AllVoices, voice_catalog.h), from the
    // next word on.  False, and the voice kept, for a voice that is unknown or not installed.
    virtual bool SetVoice(std::string_view name) {
        (void)name;
        return false;
    }
};

}  // namespace lintora::speech

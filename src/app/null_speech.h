#pragma once

#include "player/speech_engine.h"

namespace lintora::app {

// The speech engine used where none can be had: every call does nothing, and the display,
// timing and recording stay the same without sound.
class NullSpeechEngine : public player::SpeechEngine {
  public:
    void Register(std::string_view, std::string_view) override {}
    void SetSpeed(int32_t) override {}
    void Speak(std::string_view, int32_t) override {}
};

}  // namespace lintora::app

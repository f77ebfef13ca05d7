#pragma once

#include <cstdint>
#include <span>

#include "sound/sound_server_output.h"

namespace lintora::sound {

// Plays speech (kSpeechSampleRate Hz mono 16-bit) through the desktop's sound server, one
// utterance at a time: a new one cuts off the one still sounding.  Each utterance starts at its
// first audible sample, so the word is heard as soon as it is handed over.  Without a sound
// server the utterance is dropped silently and reachable() says so; the next one tries again.
// Safe to call from any thread, though the program calls it from one.
class SoundOutput {
  public:
    SoundOutput();

    // Connects to the sound server ahead of the first utterance (it then starts as promptly as
    // the ones after it); returns whether one took the stream.
    bool Open() { return server_.Open(); }
    // Returns whether a sound server took the utterance.
    bool Play(std::span<const int16_t> samples);
    void Stop();

    // Whether the last utterance reached a sound server (true before the first).
    bool reachable() const { return server_.reachable(); }

  private:
    SoundServerOutput server_;
};

}  // namespace lintora::sound

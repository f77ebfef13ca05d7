#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace lintora::sound {

// Mono 16-bit sound to the desktop's sound server, spoken to in the PulseAudio protocol (which
// PipeWire serves as well).  Every Play opens a fresh playback stream on one shared connection,
// so a stream the server dropped cannot silence the sounds after it, and a connection lost with
// a server that went away is made again by the next Play.  Nothing here waits for the sound to
// end.  Safe to call from any thread.
class SoundServerOutput {
  public:
    explicit SoundServerOutput(int sample_rate, std::string application_name = "LintoraStudy");
    ~SoundServerOutput();

    SoundServerOutput(const SoundServerOutput&) = delete;
    SoundServerOutput& operator=(const SoundServerOutput&) = delete;

    // Cuts off what is still sounding and starts `samples` at once.  Returns false when no sound
    // server can be reached or it refuses the stream; nothing sounds then.  An empty block only
    // cuts off.
    bool Play(std::span<const int16_t> samples);
    // Cuts off what is still sounding.
    void Stop();

    // Whether the last Play reached a sound server (true until the first Play).
    bool reachable() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lintora::sound

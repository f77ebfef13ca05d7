#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace lintora::sound {

// How long the playback stream stays connected after the last word: long enough to span the
// pauses of a study session, short enough that an idle program lets the sound server (and a
// laptop) rest.
inline constexpr std::chrono::milliseconds kDefaultIdleClose{60'000};

// Mono 16-bit sound to the desktop's sound server, spoken to in the PulseAudio protocol (which
// PipeWire serves as well).  One playback stream stays connected while the program speaks, at
// a short latency: a new sound replaces the one before inside it, so it never waits behind
// silence that an idle server rendered far ahead.  The stream is closed after `idle_close`
// without sound (never, for zero).  A connection or stream lost with a server that went away
// is made again by the next Play.  Nothing here waits for the sound to end.
//
// Safe to call from any thread: the calls take turns, so one may wait up to the server's
// answer time (2 s) for another's.
class SoundServerOutput {
  public:
    explicit SoundServerOutput(int sample_rate, std::string application_name = "LintoraStudy",
                               std::chrono::milliseconds idle_close = kDefaultIdleClose);
    ~SoundServerOutput();

    SoundServerOutput(const SoundServerOutput&) = delete;
    SoundServerOutput& operator=(const SoundServerOutput&) = delete;

    // Connects the stream ahead of the first sound, so that it starts as promptly as the ones
    // after it.  False when no sound server takes it.
    bool Open();
    // Cuts off what is still sounding and starts `samples` at once.  Returns false when no sound
    // server can be reached or it refuses the stream; nothing sounds then.  An empty block only
    // cuts off.
    bool Play(std::span<const int16_t> samples);
    // Cuts off what is still sounding; the stream stays connected.
    void Stop();
    // Cuts off what is still sounding and disconnects the stream now.
    void Close();

    // Whether the last Play or Open reached a sound server (true until the first).
    bool reachable() const;
    // Whether the playback stream is connected now.
    bool stream_open() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lintora::sound

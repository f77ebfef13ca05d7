#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class QAudioSink;
class QBuffer;

namespace lintora::player {

// Plays one block of speech samples at a time through the default audio output.  Lives on one
// thread with a Qt event loop.  Without a device, or when the sink reports an error (it does so
// without a signal), the block is dropped silently.
class SoundOutput {
  public:
    SoundOutput();
    ~SoundOutput();

    // Stops what is sounding and plays `samples` (kSpeechSampleRate Hz mono 16-bit).
    void Play(std::vector<int16_t> samples);
    void Stop();

  private:
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QBuffer> buffer_;
};

}  // namespace lintora::player

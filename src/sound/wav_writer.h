#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

class QIODevice;

namespace lintora::sound {

// RIFF WAVE, 16-bit PCM.  The recorder writes mono at the speech engine's rate.
inline constexpr int kWavHeaderBytes = 44;

// Writes a WAV stream to a seekable device: a header with zero sizes first, the samples as they
// come, and the real sizes patched in by Finish, so a file cut short still parses.
class WavWriter {
  public:
    WavWriter(QIODevice& device, int sample_rate, int channels = 1);

    Status Start();
    Status Append(std::span<const int16_t> interleaved);
    Status Finish();

    uint64_t frames_written() const { return frames_; }

  private:
    QIODevice& device_;
    int sample_rate_;
    int channels_;
    uint64_t frames_ = 0;
};

// The whole WAV file for the given samples, as bytes.
std::string WavBytes(std::span<const int16_t> interleaved, int sample_rate, int channels = 1);

// Creates or overwrites `path` with a WAV of the samples.
Status WriteWavFile(const std::string& path, std::span<const int16_t> interleaved, int sample_rate,
                    int channels = 1);

// What a WAV file holds, as the encoder needs it.
struct WavAudio {
    int sample_rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
};

// Reads a 16-bit PCM WAV (any chunk order; unknown chunks are skipped).  Errors name the file
// and what is wrong with it.
Status ReadWavFile(const std::string& path, WavAudio* audio);
Status ParseWav(std::string_view bytes, const std::string& name, WavAudio* audio);

}  // namespace lintora::sound

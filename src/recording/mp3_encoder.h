#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/status.h"

// LAME's encoder state (lame.h), kept out of this header.
struct lame_global_struct;

namespace lintora::recording {

// How recordings are encoded: LAME's "-h" quality at a constant 64 kbit/s.  The LAME tag is
// always written, so players show the right length.
struct Mp3Settings {
    int quality = 2;
    int bitrate_kbps = 64;
};

// An MP3 encoder over libmp3lame that collects the file in memory.  Feed samples in any
// number of blocks; Finish flushes and writes the LAME tag into the first frame.
class Mp3Encoder {
  public:
    Mp3Encoder() = default;
    ~Mp3Encoder();
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;

    Status Start(int sample_rate, int channels, Mp3Settings settings = {});
    // Interleaved samples when there are two channels.
    Status Encode(std::span<const int16_t> samples);
    Status Finish();

    // The encoded file so far (complete after Finish).
    const std::string& output() const { return output_; }
    std::string TakeOutput() { return std::move(output_); }

  private:
    void Release();

    ::lame_global_struct* lame_ = nullptr;
    int channels_ = 1;
    std::string output_;
};

// One call: samples to MP3 bytes.
Status EncodeMp3(std::span<const int16_t> samples, int sample_rate, int channels, std::string* mp3,
                 Mp3Settings settings = {});

// Encodes a WAV file to an MP3 file (created or overwritten).  Errors name the file and the
// problem: a missing or damaged WAV, an empty recording, an unwritable folder.
Status EncodeWavFileToMp3(const std::string& wav_path, const std::string& mp3_path,
                          Mp3Settings settings = {});

}  // namespace lintora::recording

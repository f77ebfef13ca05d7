/*
 * Drives libmp3lame to turn 16-bit PCM into constant-bitrate MP3 bytes held in memory. An
 * Mp3Encoder is used as Start, then any number of Encode calls, then Finish. Encode and Finish
 * report "not started" before Start, after a failed Start and after Finish, because each of these
 * leaves no LAME state. Finish flushes LAME and overwrites the placeholder first frame with the
 * LAME tag. EncodeMp3 runs that sequence once over a whole buffer, and EncodeWavFileToMp3 feeds it
 * a WAV file's samples and replaces the MP3 file with the result.
 */
#include "recording/mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <vector>

#include "common/file_replace.h"
#include "sound/wav_writer.h"

namespace lintora::recording {
namespace {

// Worst case of LAME's output for n input samples per channel, as its documentation gives it.
size_t OutputBound(size_t frames) {
    // For one full block of 32768 frames this is 32768 + 8192 + 7200 = 48160 bytes.
    return frames + frames / 4 + 7200;
}

// LAME takes at most an int's worth of samples per call; blocks of one second keep the scratch
// buffer small.
constexpr size_t kBlockFrames = 1 << 15;

}  // namespace

Mp3Encoder::~Mp3Encoder() {
    Release();
}

void Mp3Encoder::Release() {
    if (lame_ != nullptr) lame_close(lame_);
    lame_ = nullptr;
}

Status Mp3Encoder::Start(int sample_rate, int channels, Mp3Settings settings) {
    // Releasing first lets Start be called again, dropping any earlier encoder state and output.
    Release();
    output_.clear();
    if (channels != 1 && channels != 2) {
        return Status::InvalidArgument("MP3 encoder: " + std::to_string(channels) + " channels");
    }
    channels_ = channels;
    lame_ = lame_init();
    if (lame_ == nullptr) return Status::IOError("MP3 encoder: LAME could not start");
    lame_set_in_samplerate(lame_, sample_rate);
    lame_set_out_samplerate(lame_, sample_rate);
    lame_set_num_channels(lame_, channels);
    lame_set_mode(lame_, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_quality(lame_, settings.quality);
    lame_set_VBR(lame_, vbr_off);
    lame_set_brate(lame_, settings.bitrate_kbps);
    lame_set_bWriteVbrTag(lame_, 1);
    if (lame_init_params(lame_) < 0) {
        Release();
        return Status::InvalidArgument("MP3 encoder: LAME refuses " + std::to_string(sample_rate) +
                                       " Hz at " + std::to_string(settings.bitrate_kbps) +
                                       " kbit/s");
    }
    return Status::Ok();
}

Status Mp3Encoder::Encode(std::span<const int16_t> samples) {
    if (lame_ == nullptr) return Status::InvalidArgument("MP3 encoder: not started");
    // Dividing by the channel count gives frames: with two channels an odd trailing sample is left
    // out, and an empty span writes nothing.
    const size_t total_frames = samples.size() / static_cast<size_t>(channels_);
    // Sized for the largest block this call will pass, so a short span gets a small buffer.
    std::vector<unsigned char> buffer(OutputBound(std::min(total_frames, kBlockFrames)));
    for (size_t frame = 0; frame < total_frames; frame += kBlockFrames) {
        const size_t n = std::min(kBlockFrames, total_frames - frame);
        const int16_t* in = samples.data() + frame * static_cast<size_t>(channels_);
        // Mono input goes in as the left channel with no right one; LAME's interleaved call takes
        // a non-const pointer, hence the cast.
        const int written =
            channels_ == 1
                ? lame_encode_buffer(lame_, in, nullptr, static_cast<int>(n), buffer.data(),
                                     static_cast<int>(buffer.size()))
                : lame_encode_buffer_interleaved(lame_, const_cast<short*>(in), static_cast<int>(n),
                                                 buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) {
            return Status::IOError("MP3 encoder: LAME failed with code " + std::to_string(written));
        }
        output_.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written));
    }
    return Status::Ok();
}

Status Mp3Encoder::Finish() {
    if (lame_ == nullptr) return Status::InvalidArgument("MP3 encoder: not started");
    // LAME asks for at least 7200 bytes to hold everything the final flush can emit.
    std::vector<unsigned char> buffer(7200);
    const int written = lame_encode_flush(lame_, buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0) {
        return Status::IOError("MP3 encoder: LAME failed to flush with code " +
                               std::to_string(written));
    }
    output_.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written));
    // The first frame was written as a placeholder; now that the length is known, LAME fills it.
    unsigned char tag[2880];
    const size_t tag_size = lame_get_lametag_frame(lame_, tag, sizeof tag);
    // The tag is copied only when LAME produced one that fits both the local array and the bytes
    // already output.
    if (tag_size > 0 && tag_size <= sizeof tag && tag_size <= output_.size()) {
        std::copy(tag, tag + tag_size, output_.begin());
    }
    Release();
    return Status::Ok();
}

Status EncodeMp3(std::span<const int16_t> samples, int sample_rate, int channels, std::string* mp3,
                 Mp3Settings settings) {
    Mp3Encoder encoder;
    LINTORA_RETURN_IF_ERROR(encoder.Start(sample_rate, channels, settings));
    LINTORA_RETURN_IF_ERROR(encoder.Encode(samples));
    LINTORA_RETURN_IF_ERROR(encoder.Finish());
    *mp3 = encoder.TakeOutput();
    return Status::Ok();
}

Status EncodeWavFileToMp3(const std::string& wav_path, const std::string& mp3_path,
                          Mp3Settings settings) {
    sound::WavAudio audio;
    LINTORA_RETURN_IF_ERROR(sound::ReadWavFile(wav_path, &audio));
    if (audio.samples.empty()) return Status::InvalidArgument(wav_path + ": holds no sound");
    std::string mp3;
    Status status = EncodeMp3(audio.samples, audio.sample_rate, audio.channels, &mp3, settings);
    // Any encoder error is reported as an IOError carrying the WAV path, whatever its original
    // kind.
    if (!status.ok()) return Status::IOError(wav_path + ": " + status.message());
    return ReplaceFile(mp3_path, mp3);
}

}  // namespace lintora::recording

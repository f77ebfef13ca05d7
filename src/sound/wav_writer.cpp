/*
 * Writes and reads 16-bit PCM RIFF WAVE data through Qt devices. WavWriter writes a header with
 * zero sizes, streams the samples as little-endian bytes, and then seeks back in Finish to rewrite
 * the header with the real sizes. Start, Append and Finish must therefore run in that order on a
 * seekable device. WavBytes runs this sequence into an in-memory buffer, and WriteWavFile runs it
 * into a save file that replaces the target only on commit. ParseWav walks the chunks to collect
 * the format and samples; ReadWavFile feeds it a whole file.
 */
#include "sound/wav_writer.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <cstring>
#include <limits>

namespace lintora::sound {
namespace {

void PutU16(char* out, uint16_t v) {
    out[0] = static_cast<char>(v & 0xFF);
    out[1] = static_cast<char>(v >> 8);
}

// Least significant byte first: 44100 (0x0000AC44) is written as 0x44, 0xAC, 0x00, 0x00.
void PutU32(char* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint16_t GetU16(const char* in) {
    return static_cast<uint16_t>(static_cast<uint8_t>(in[0]) | (static_cast<uint8_t>(in[1]) << 8));
}

// Walks from the last byte to the first, shifting each earlier one in below, so the first byte
// ends up lowest, matching PutU32.
uint32_t GetU32(const char* in) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(in[i]);
    return v;
}

// The 44-byte header of a PCM WAV holding `data_bytes` of samples.
void FillHeader(char* h, uint32_t data_bytes, int sample_rate, int channels) {
    // Bytes per frame are two per 16-bit sample times the channels. Mono at 22050 Hz gives a
    // block_align of 2 and a byte rate of 44100 at offset 28.
    const uint16_t block_align = static_cast<uint16_t>(channels * 2);
    std::memcpy(h, "RIFF", 4);
    // The RIFF size counts everything after these 8 bytes: the remaining 36 header bytes plus the
    // data.
    PutU32(h + 4, 36 + data_bytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);  // PCM
    PutU16(h + 22, static_cast<uint16_t>(channels));
    PutU32(h + 24, static_cast<uint32_t>(sample_rate));
    PutU32(h + 28, static_cast<uint32_t>(sample_rate) * block_align);
    PutU16(h + 32, block_align);
    PutU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutU32(h + 40, data_bytes);
}

// Samples in little-endian order, whatever the machine's order is.
QByteArray SampleBytes(std::span<const int16_t> samples) {
    QByteArray bytes(static_cast<qsizetype>(samples.size() * 2), Qt::Uninitialized);
    char* out = bytes.data();
    for (size_t i = 0; i < samples.size(); ++i) {
        // The cast keeps the two's-complement bits, so -1 becomes 0xFFFF and is written as two
        // 0xFF bytes.
        PutU16(out + 2 * i, static_cast<uint16_t>(samples[i]));
    }
    return bytes;
}

Status DeviceError(const QIODevice& device, const char* what) {
    return Status::IOError(std::string("WAV output: ") + what + ": " +
                           device.errorString().toStdString());
}

}  // namespace

WavWriter::WavWriter(QIODevice& device, int sample_rate, int channels)
    : device_(device), sample_rate_(sample_rate), channels_(channels) {}

Status WavWriter::Start() {
    char header[kWavHeaderBytes];
    FillHeader(header, 0, sample_rate_, channels_);
    // The count that Finish turns into sizes starts from zero here.
    frames_ = 0;
    if (device_.write(header, kWavHeaderBytes) != kWavHeaderBytes) {
        return DeviceError(device_, "cannot write the header");
    }
    return Status::Ok();
}

Status WavWriter::Append(std::span<const int16_t> interleaved) {
    const QByteArray bytes = SampleBytes(interleaved);
    if (device_.write(bytes) != bytes.size()) return DeviceError(device_, "cannot write samples");
    // Counts frames, not samples: 10 interleaved stereo samples add 5.
    frames_ += interleaved.size() / static_cast<size_t>(channels_);
    return Status::Ok();
}

Status WavWriter::Finish() {
    const uint64_t data_bytes = frames_ * static_cast<uint64_t>(channels_) * 2;
    // The RIFF field holds 36 plus the data size, so the data may be at most 2^32 - 1 - 36 bytes
    // for both size fields to fit in 32 bits.
    if (data_bytes > std::numeric_limits<uint32_t>::max() - 36) {
        return Status::InvalidArgument("WAV output: too long for a RIFF file");
    }
    char header[kWavHeaderBytes];
    FillHeader(header, static_cast<uint32_t>(data_bytes), sample_rate_, channels_);
    // Remembers the end so that, after the header is rewritten at the start, the device is left
    // where further appending would continue.
    const qint64 end = device_.pos();
    if (!device_.seek(0) || device_.write(header, kWavHeaderBytes) != kWavHeaderBytes ||
        !device_.seek(end)) {
        return DeviceError(device_, "cannot write the sizes into the header");
    }
    return Status::Ok();
}

std::string WavBytes(std::span<const int16_t> interleaved, int sample_rate, int channels) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    WavWriter writer(buffer, sample_rate, channels);
    // Any failed step yields an empty string rather than partial bytes.
    if (!writer.Start().ok() || !writer.Append(interleaved).ok() || !writer.Finish().ok()) {
        return {};
    }
    return bytes.toStdString();
}

Status WriteWavFile(const std::string& path, std::span<const int16_t> interleaved, int sample_rate,
                    int channels) {
    // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failure leaves
    // any earlier file as it was.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return Status::IOError(path + ": cannot create: " + file.errorString().toStdString());
    }
    WavWriter writer(file, sample_rate, channels);
    Status status = writer.Start();
    if (status.ok()) status = writer.Append(interleaved);
    if (status.ok()) status = writer.Finish();
    if (!status.ok()) {
        // Discards the temporary file; the target is not touched.
        file.cancelWriting();
        return Status::IOError(path + ": " + status.message());
    }
    if (!file.commit()) {
        return Status::IOError(path +
                               ": cannot finish writing: " + file.errorString().toStdString());
    }
    return Status::Ok();
}

Status ParseWav(std::string_view bytes, const std::string& name, WavAudio* audio) {
    // The 12 bytes cover the RIFF id, its size (which is not checked) and the WAVE id; the chunks
    // follow them.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return Status::Corruption(name + ": not a RIFF WAVE file");
    }
    bool have_format = false;
    size_t pos = 12;
    // Each chunk needs an 8-byte head: a 4-byte id and a 4-byte little-endian size.
    while (pos + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(pos, 4);
        const uint32_t size = GetU32(bytes.data() + pos + 4);
        const size_t body = pos + 8;
        // A data chunk whose size runs past the end (a capture cut short) is read as far as
        // it goes; any other chunk must fit.
        const size_t available = bytes.size() - body;
        if (id == "fmt ") {
            if (size < 16 || size > available) {
                return Status::Corruption(name + ": format chunk at byte " + std::to_string(pos) +
                                          " is cut short");
            }
            const char* f = bytes.data() + body;
            // Offsets in the format body are: 0 format tag (1 is PCM), 2 channels, 4 sample rate,
            // and 14 bits per sample.
            if (GetU16(f) != 1 || GetU16(f + 14) != 16) {
                return Status::NotSupported(name + ": only 16-bit PCM is read (format " +
                                            std::to_string(GetU16(f)) + ", " +
                                            std::to_string(GetU16(f + 14)) + " bits)");
            }
            audio->channels = GetU16(f + 2);
            audio->sample_rate = static_cast<int>(GetU32(f + 4));
            if (audio->channels < 1 || audio->channels > 2 || audio->sample_rate <= 0) {
                return Status::NotSupported(name + ": " + std::to_string(audio->channels) +
                                            " channels at " + std::to_string(audio->sample_rate) +
                                            " Hz");
            }
            have_format = true;
        } else if (id == "data") {
            if (!have_format) return Status::Corruption(name + ": data chunk before the format");
            // Clips the size to the bytes present and clears the low bit, so only whole samples
            // are read. A size of 7 with 5 bytes left reads 4 bytes, which is two samples.
            const size_t length = std::min<size_t>(size, available) & ~size_t{1};
            audio->samples.resize(length / 2);
            const char* d = bytes.data() + body;
            for (size_t i = 0; i < audio->samples.size(); ++i) {
                audio->samples[i] = static_cast<int16_t>(GetU16(d + 2 * i));
            }
            // Returns at the first data chunk; any chunks after it are not examined.
            return Status::Ok();
        }
        // Only chunks other than fmt and data reach this point with an oversized length; the walk
        // stops there and reports the missing chunk.
        if (size > available) break;
        // A 5-byte chunk at pos 12 has its body at 20, and the next chunk starts at 20 + 5 + 1 =
        // 26.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return Status::Corruption(name + (have_format ? ": no data chunk" : ": no format chunk"));
}

Status ReadWavFile(const std::string& path, WavAudio* audio) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return Status::NotFound(path + ": cannot open: " + file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    return ParseWav(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), path,
                    audio);
}

}  // namespace lintora::sound

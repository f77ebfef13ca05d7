/*
 * Checks the WAV code. WriteWavFile must produce a file the sox tool soxi reads as mono, 22050 Hz,
 * 16-bit signed PCM. WavWriter writes a header at Start, appends samples, and fills in the sizes
 * at Finish. ParseWav must read the stream back and name the file and the reason when input is
 * damaged. Ramp gives varied samples, so a shift or reorder shows up in the comparison.
 */
#include "sound/wav_writer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "recording_test_support.h"

namespace lintora::recording {
namespace {

using testing::HaveTool;
using testing::RunCommand;

std::vector<int16_t> Ramp(size_t n) {
    std::vector<int16_t> s(n);
    // The arithmetic is in size_t and the cast keeps the low 16 bits: i=0 gives -20000, and larger
    // i wrap around.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<int16_t>(i * 37 - 20000);
    return s;
}

TEST(WavWriterTest, SoxiReadsTheHeaderBack) {
    if (!HaveTool("soxi")) GTEST_SKIP() << "soxi (sox) is not installed";
    QTemporaryDir dir;
    // The blank in the file name tests path handling; the shell command wraps the path in single
    // quotes.
    const std::string path = dir.filePath("a b.wav").toStdString();
    ASSERT_TRUE(sound::WriteWavFile(path, Ramp(33075), 22050).ok());  // 1.5 s
    std::string info;
    ASSERT_EQ(RunCommand("soxi '" + path + "'", &info), 0);
    EXPECT_NE(info.find("Channels       : 1"), std::string::npos) << info;
    EXPECT_NE(info.find("Sample Rate    : 22050"), std::string::npos) << info;
    EXPECT_NE(info.find("Precision      : 16-bit"), std::string::npos) << info;
    EXPECT_NE(info.find("= 33075 samples"), std::string::npos) << info;
    EXPECT_NE(info.find("Signed Integer PCM"), std::string::npos) << info;
}

TEST(WavWriterTest, SizesArePatchedOnFinishAndTheStreamReadsBack) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    sound::WavWriter writer(buffer, 22050);
    ASSERT_TRUE(writer.Start().ok());
    const std::vector<int16_t> samples = Ramp(1000);
    ASSERT_TRUE(writer.Append(std::span(samples).first(300)).ok());
    ASSERT_TRUE(writer.Append(std::span(samples).subspan(300)).ok());
    ASSERT_TRUE(writer.Finish().ok());
    // 1000 samples of 2 bytes each follow the header.
    ASSERT_EQ(bytes.size(), sound::kWavHeaderBytes + 2000);
    // In the standard layout, offset 4 holds the RIFF chunk size and offset 40 the data chunk
    // size. Both are only known once Finish runs.
    EXPECT_EQ(bytes.mid(4, 4), QByteArray("\xF4\x07\x00\x00", 4));   // 36 + 2000
    EXPECT_EQ(bytes.mid(40, 4), QByteArray("\xD0\x07\x00\x00", 4));  // 2000

    sound::WavAudio audio;
    ASSERT_TRUE(sound::ParseWav(std::string_view(bytes.constData(), bytes.size()), "mem", &audio).ok());
    EXPECT_EQ(audio.sample_rate, 22050);
    EXPECT_EQ(audio.channels, 1);
    EXPECT_EQ(audio.samples, samples);
}

TEST(WavWriterTest, DamagedFilesAreNamedNotCrashed) {
    const std::string good = sound::WavBytes(Ramp(100), 22050);
    std::string float_format = good;
    // In the standard layout, byte 20 is the fmt chunk's format tag.
    float_format[20] = 3;  // IEEE float
    const struct {
        std::string bytes;
        const char* says;
    } cases[] = {
        {"", "not a RIFF WAVE"},
        {std::string("RIFF\x10\0\0\0WAVEdata", 16), "no format chunk"},
        {good.substr(0, 30), "cut short"},
        {good.substr(0, 36), "no data chunk"},
        {float_format, "only 16-bit PCM"},
    };
    for (const auto& c : cases) {
        sound::WavAudio audio;
        const Status status = sound::ParseWav(c.bytes, "scratch.wav", &audio);
        EXPECT_FALSE(status.ok());
        // Each message must carry the name passed to ParseWav as well as the reason.
        EXPECT_NE(status.message().find("scratch.wav"), std::string::npos) << status.message();
        EXPECT_NE(status.message().find(c.says), std::string::npos) << status.message();
    }
    // A data chunk that claims more than the file holds (a capture cut short) reads what is
    // there.
    sound::WavAudio audio;
    ASSERT_TRUE(sound::ParseWav(good.substr(0, good.size() - 50), "short.wav", &audio).ok());
    // good holds 100 samples; dropping 50 bytes removes 25 of them, leaving 75.
    EXPECT_EQ(audio.samples.size(), 75u);
}

}  // namespace
}  // namespace lintora::recording

/*
 * Checks EncodeWavFileToMp3 from both sides. A WAV with one tone at 1 s must become a constant bit
 * rate mono MP3 whose header, size and leading LAME Info frame are inspected byte by byte, and
 * which decodes back with mpg123 to the same length and onset. Each failing input or output must
 * return a message naming both the file and the problem.
 */
#include "recording/mp3_encoder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "recording_test_support.h"

namespace lintora::recording {
namespace {

using testing::DecodeMp3;
using testing::HaveTool;
using testing::ReadBytes;
using testing::Rms;
using testing::SoundOnset;
using testing::ToneSynthesizer;

class Mp3EncoderTest : public ::testing::Test {
  protected:
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
    QTemporaryDir dir_;
};

TEST_F(Mp3EncoderTest, WavToMp3KeepsLengthAndTimingAndWritesTheLameTag) {
    if (!HaveTool("mpg123")) GTEST_SKIP() << "mpg123 is not installed";
    // 3 s: silence, a word at 1.0 s, silence.
    std::vector<int16_t> pcm(3 * 22050, 0);
    const std::vector<int16_t> word = ToneSynthesizer().Synthesize("word");
    // The tone starts at sample 22050, one second in.
    std::copy(word.begin(), word.end(), pcm.begin() + 22050);
    ASSERT_TRUE(sound::WriteWavFile(Path("in.wav"), pcm, 22050).ok());
    ASSERT_TRUE(EncodeWavFileToMp3(Path("in.wav"), Path("out.mp3")).ok());

    const std::string mp3 = ReadBytes(Path("out.mp3"));
    ASSERT_GT(mp3.size(), 4u);
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(mp3[i]); };
    // MPEG-2 layer III, 64 kbit/s (index 8), 22050 Hz (index 0), mono (mode 3).
    EXPECT_EQ(byte(0), 0xFF);
    // The mask drops the lowest bit, the protection flag, so the check holds with or without a
    // CRC.
    EXPECT_EQ(byte(1) & 0xFE, 0xF2);
    EXPECT_EQ(byte(2) >> 4, 8);
    EXPECT_EQ((byte(2) >> 2) & 3, 0);
    EXPECT_EQ(byte(3) >> 6, 3);
    // Constant bit rate: 8000 bytes a second, and the first frame is LAME's "Info" tag.
    EXPECT_NEAR(static_cast<double>(mp3.size()), 3 * 8000.0, 1200.0);
    // 208 bytes is one unpadded frame at these settings (72 × 64000 / 22050, rounded down).
    const std::string first_frame = mp3.substr(0, 208);
    EXPECT_NE(first_frame.find("Info"), std::string::npos);
    EXPECT_NE(first_frame.find("LAME"), std::string::npos);

    sound::WavAudio decoded;
    ASSERT_TRUE(DecodeMp3(Path("out.mp3"), Path("decoded.wav"), &decoded));
    EXPECT_EQ(decoded.sample_rate, 22050);
    // 66150 samples is the input's 3 × 22050.
    EXPECT_NEAR(static_cast<double>(decoded.samples.size()), 66150.0, 0.1 * 22050);
    const size_t onset = SoundOnset(decoded.samples, 0, decoded.samples.size());
    EXPECT_NEAR(static_cast<double>(onset), 22050.0, 0.1 * 22050);
    EXPECT_LT(Rms(decoded.samples, 0, 20000), 50.0);
    // Silence again from 2205 samples past the tone's end to the end of the file.
    EXPECT_LT(Rms(decoded.samples, 22050 + word.size() + 2205, 66150), 50.0);
}

TEST_F(Mp3EncoderTest, FailuresNameTheFileAndTheProblem) {
    ASSERT_TRUE(sound::WriteWavFile(Path("sound.wav"), std::vector<int16_t>(22050, 100), 22050).ok());
    testing::WriteBytes(Path("empty.wav"), sound::WavBytes({}, 22050));
    testing::WriteBytes(Path("junk.wav"), "not a wave file at all");
    const struct {
        std::string wav, mp3;
        std::string named;
        const char* says;
    } cases[] = {
        {Path("missing.wav"), Path("a.mp3"), Path("missing.wav"), "cannot open"},
        {Path("empty.wav"), Path("b.mp3"), Path("empty.wav"), "no sound"},
        {Path("junk.wav"), Path("c.mp3"), Path("junk.wav"), "not a RIFF WAVE"},
        {Path("sound.wav"), Path("no/folder/d.mp3"), Path("no/folder/d.mp3"), "cannot create"},
    };
    for (const auto& c : cases) {
        const Status status = EncodeWavFileToMp3(c.wav, c.mp3);
        EXPECT_FALSE(status.ok()) << c.wav;
        EXPECT_NE(status.message().find(c.named), std::string::npos) << status.message();
        EXPECT_NE(status.message().find(c.says), std::string::npos) << status.message();
        // No failing case leaves a non-empty MP3 at the target path.
        EXPECT_FALSE(testing::ReadBytes(c.mp3).size() > 0) << c.mp3;
    }
}

}  // namespace
}  // namespace lintora::recording

#include "recording/instant_render.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/file_attributes.h"
#include "speech/desktop_speech_engine.h"
#include "recording_test_support.h"

namespace lintora::recording {
namespace {

using testing::DecodeMp3;
using testing::HaveTool;
using testing::ReadBytes;
using testing::Rms;
using testing::SoundOnset;

std::vector<RecordingWord> TenSampleWords() {
    std::vector<RecordingWord> words;
    for (const wordbank::Word& w : testing::SampleWords(10)) {
        words.push_back({w.word, w.definition});
    }
    return words;
}

TEST(InstantRenderTest, TenWordsSoundAtTheirStampsWithSilenceBetween) {
    if (!HaveTool("mpg123")) GTEST_SKIP() << "mpg123 is not installed";
    speech::DesktopSpeechEngine speech;
    if (speech.Synthesize("test").empty()) GTEST_SKIP() << "no espeak-ng voice data";
    QTemporaryDir dir;
    const std::string name = dir.filePath("ten words").toStdString();
    const std::vector<RecordingWord> words = TenSampleWords();
    constexpr int kInterval = 1500;
    ASSERT_TRUE(InstantRender(words, kInterval, &speech, name).ok());

    EXPECT_EQ(ReadBytes(name + ".lrc"), LrcFileBytes(RenderLrcText(words, kInterval)));
    sound::WavAudio decoded;
    ASSERT_TRUE(DecodeMp3(name + ".mp3", dir.filePath("decoded.wav").toStdString(), &decoded));
    const std::vector<int16_t>& s = decoded.samples;
    constexpr double kRate = sound::kSpeechSampleRate;
    const double tolerance = 0.1 * kRate;
    EXPECT_NEAR(static_cast<double>(s.size()), 2 * 10 * 1.5 * kRate, tolerance);

    for (size_t k = 0; k < words.size(); ++k) {
        const size_t stamp = FrameAtMs(2 * static_cast<int64_t>(k) * kInterval);
        // A low level, so that quiet consonants (the "f" of forest) count as sound.
        const size_t onset = SoundOnset(s, stamp > 4410 ? stamp - 4410 : 0, stamp + 11025, 150);
        ASSERT_NE(onset, std::string::npos) << words[k].word << " is not heard";
        EXPECT_NEAR(static_cast<double>(onset), static_cast<double>(stamp), tolerance)
            << words[k].word;
        // From shortly after the word ends until the next word: nothing, the definition
        // step included.
        const size_t spoken = speech.Synthesize(words[k].word).size();
        const size_t next = FrameAtMs((2 * static_cast<int64_t>(k) + 2) * kInterval);
        EXPECT_LT(Rms(s, stamp + spoken + 2205, next - 1103), 30.0) << "after " << words[k].word;
    }
}

TEST(InstantRenderTest, PlacementIsExactForASteadyTone) {
    // The tone has no ramp, so its first loud window marks the placement to a few samples.
    testing::ToneSynthesizer tone;
    const std::vector<RecordingWord> words = {{"a", "x"}, {"bb", "y"}, {"ccc", "z"}};
    std::string mp3;
    ASSERT_TRUE(RenderMp3(words, 1000, &tone, &mp3).ok());
    EXPECT_EQ(tone.calls, 3);
    if (!HaveTool("mpg123")) GTEST_SKIP() << "mpg123 is not installed";
    QTemporaryDir dir;
    const std::string path = dir.filePath("tone.mp3").toStdString();
    testing::WriteBytes(path, mp3);
    sound::WavAudio decoded;
    ASSERT_TRUE(DecodeMp3(path, dir.filePath("d.wav").toStdString(), &decoded));
    EXPECT_NEAR(static_cast<double>(decoded.samples.size()), 6 * 22050.0, 0.01 * 22050);
    for (int k = 0; k < 3; ++k) {
        const size_t stamp = static_cast<size_t>(2 * k * 22050);
        const size_t onset = SoundOnset(decoded.samples, k == 0 ? 0 : stamp - 11025, stamp + 11025);
        EXPECT_NEAR(static_cast<double>(onset), static_cast<double>(stamp), 0.01 * 22050) << k;
    }
}

TEST(InstantRenderTest, SpokenDefinitionsFillTheRevealStepsUntilTheNextWord) {
    if (!HaveTool("mpg123")) GTEST_SKIP() << "mpg123 is not installed";
    // The test definition sounds far longer than a step: the next word has to cut it off.
    testing::ToneSynthesizer tone;
    const std::vector<RecordingWord> words = {{"a", "x"}, {"bb", ""}, {"ccc", "z"}};
    QTemporaryDir dir;
    RenderOptions spoken;
    spoken.speak_definitions = true;
    const std::string with = dir.filePath("with").toStdString();
    const std::string without = dir.filePath("without").toStdString();
    ASSERT_TRUE(InstantRender(words, 1000, &tone, with, spoken).ok());
    ASSERT_TRUE(InstantRender(words, 1000, &tone, without).ok());
    EXPECT_EQ(ReadBytes(with + ".lrc"), ReadBytes(without + ".lrc"));

    sound::WavAudio on, off;
    ASSERT_TRUE(DecodeMp3(with + ".mp3", dir.filePath("on.wav").toStdString(), &on));
    ASSERT_TRUE(DecodeMp3(without + ".mp3", dir.filePath("off.wav").toStdString(), &off));
    auto at = [](double seconds) { return static_cast<size_t>(seconds * 22050); };
    for (size_t k = 0; k < words.size(); ++k) {
        const double reveal = 2.0 * static_cast<double>(k) + 1;
        // The whole reveal step sounds, up to the next word; an empty definition stays silent.
        const double level = Rms(on.samples, at(reveal + 0.05), at(reveal + 0.95));
        if (words[k].definition.empty()) {
            EXPECT_LT(level, 30.0) << k;
        } else {
            EXPECT_GT(level, 2000.0) << k;
        }
        EXPECT_LT(Rms(off.samples, at(reveal + 0.05), at(reveal + 0.95)), 30.0) << k;
        // After the next word's own sound the step is silent again: the definition was cut.
        if (k + 1 < words.size()) {
            EXPECT_LT(Rms(on.samples, at(reveal + 1.5), at(reveal + 1.95)), 30.0) << k;
        }
    }
}

TEST(InstantRenderTest, BadRequestsFailBeforeAnyFileIsWritten) {
    QTemporaryDir dir;
    const std::string name = dir.filePath("x").toStdString();
    testing::ToneSynthesizer tone;
    EXPECT_TRUE(InstantRender({}, 2000, &tone, name).IsInvalidArgument());
    EXPECT_TRUE(InstantRender({{"a", "b"}}, 0, &tone, name).IsInvalidArgument());
    EXPECT_FALSE(FileExists(name + ".mp3"));
    EXPECT_FALSE(FileExists(name + ".lrc"));
    const Status status = InstantRender({{"a", "b"}}, 1000, &tone, name + "/no/folder/x");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("no/folder/x.mp3"), std::string::npos) << status.message();
}

}  // namespace
}  // namespace lintora::recording

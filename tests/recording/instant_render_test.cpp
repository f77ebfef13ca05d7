/*
 * Renders word lists to an MP3 and a matching lyrics file, then checks the sound against the lyric
 * stamps. InstantRender writes name.mp3 and name.lrc, and the audio tests decode the MP3 with
 * mpg123. Each word is found by where its level first rises (SoundOnset), and the gaps are checked
 * for silence with Rms. A steady tone from ToneSynthesizer gives near-exact onsets, while the
 * desktop voice checks real words. With spoken definitions, lyrics and audio both follow
 * PassStepTimes, and bad requests must fail before any file exists.
 */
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

// Keeps only each sample word's spelling and definition, the two fields a RecordingWord takes
// here.
std::vector<RecordingWord> TenSampleWords() {
    std::vector<RecordingWord> words;
    for (const wordbank::Word& w : testing::SampleWords(10)) {
        words.push_back({w.word, w.definition});
    }
    return words;
}

TEST(InstantRenderTest, TenWordsSoundAtTheirStampsWithSilenceBetween) {
    // Both must be present: mpg123 decodes the result, and an empty synthesis means there is no
    // voice to render with.
    if (!HaveTool("mpg123")) GTEST_SKIP() << "mpg123 is not installed";
    speech::DesktopSpeechEngine speech;
    if (speech.Synthesize("test").empty()) GTEST_SKIP() << "no espeak-ng voice data";
    QTemporaryDir dir;
    const std::string name = dir.filePath("ten words").toStdString();
    const std::vector<RecordingWord> words = TenSampleWords();
    constexpr int kInterval = 1500;
    ASSERT_TRUE(InstantRender(words, kInterval, &speech, name).ok());

    // The lyrics written beside the MP3 are byte for byte the standalone render at the same
    // interval.
    EXPECT_EQ(ReadBytes(name + ".lrc"), LrcFileBytes(RenderLrcText(words, kInterval)));
    sound::WavAudio decoded;
    ASSERT_TRUE(DecodeMp3(name + ".mp3", dir.filePath("decoded.wav").toStdString(), &decoded));
    const std::vector<int16_t>& s = decoded.samples;
    constexpr double kRate = sound::kSpeechSampleRate;
    const double tolerance = 0.1 * kRate;
    // Ten words, each a word step and a definition step of 1.5 s: 30 s of samples, within a tenth
    // of a second.
    EXPECT_NEAR(static_cast<double>(s.size()), 2 * 10 * 1.5 * kRate, tolerance);

    for (size_t k = 0; k < words.size(); ++k) {
        // Word k starts after 2k steps, e.g. k = 3 at 9000 ms.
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
    // RenderMp3 fills a string instead of writing files, so the synthesis count is checked even
    // where mpg123 is absent.
    ASSERT_TRUE(RenderMp3(words, 1000, &tone, &mp3).ok());
    // One synthesis per word: definitions are not spoken unless the options ask for it.
    EXPECT_EQ(tone.calls, 3);
    if (!HaveTool("mpg123")) GTEST_SKIP() << "mpg123 is not installed";
    QTemporaryDir dir;
    const std::string path = dir.filePath("tone.mp3").toStdString();
    testing::WriteBytes(path, mp3);
    sound::WavAudio decoded;
    ASSERT_TRUE(DecodeMp3(path, dir.filePath("d.wav").toStdString(), &decoded));
    // Three words at two 1000 ms steps each: 6 s at 22050 samples a second.
    EXPECT_NEAR(static_cast<double>(decoded.samples.size()), 6 * 22050.0, 0.01 * 22050);
    for (int k = 0; k < 3; ++k) {
        const size_t stamp = static_cast<size_t>(2 * k * 22050);
        // Each window opens half a second before the stamp, except the first, which starts at 0.
        const size_t onset = SoundOnset(decoded.samples, k == 0 ? 0 : stamp - 11025, stamp + 11025);
        EXPECT_NEAR(static_cast<double>(onset), static_cast<double>(stamp), 0.01 * 22050) << k;
    }
}

// Each definition read aloud is heard whole before the next word starts: the steps after a
// longer definition move, and the lyrics move with them.
TEST(InstantRenderTest, SpokenDefinitionsAreNeverCutAndTheStampsFollow) {
    if (!HaveTool("mpg123")) GTEST_SKIP() << "mpg123 is not installed";
    testing::ToneSynthesizer tone;  // definitions of 2.5 s, longer than a step at pace 1.0
    const std::vector<RecordingWord> words = {{"a", "x"}, {"bb", ""}, {"ccc", "z"}};
    QTemporaryDir dir;
    RenderOptions spoken;
    spoken.speak_definitions = true;
    const std::string name = dir.filePath("with").toStdString();
    ASSERT_TRUE(InstantRender(words, 1000, &tone, name, spoken).ok());
    const int64_t said = testing::ToneSynthesizer::kDefinitionMs;
    // Seven times, a word and a reveal per word and then the end: a 2500 ms definition pushes the
    // next word from 2000 to 3900 (1000 + 2500 + 400), while bb's empty one keeps its steps 1000
    // ms apart.
    const std::vector<int64_t> times = PassStepTimes(3, 1000, {said, 0, said});
    EXPECT_EQ(times, (std::vector<int64_t>{0, 1000, 3900, 4900, 5900, 6900, 9800}));
    EXPECT_EQ(ReadBytes(name + ".lrc"), LrcFileBytes(RenderLrcText(words, 1000, times)));
    // x is stamped at its reveal and bb at the moved 3900 ms; bb's empty definition still gets a
    // stamped line.
    EXPECT_NE(ReadBytes(name + ".lrc").find("[00:01.00]x\r\n[00:03.90]bb\r\n[00:04.90]\r\n"),
              std::string::npos);

    sound::WavAudio on;
    ASSERT_TRUE(DecodeMp3(name + ".mp3", dir.filePath("on.wav").toStdString(), &on));
    // The audio ends at the last time, 9.8 s.
    EXPECT_NEAR(static_cast<double>(on.samples.size()), 9.8 * 22050, 0.02 * 22050);
    auto at = [](int64_t ms) { return FrameAtMs(ms); };
    for (size_t k = 0; k < words.size(); ++k) {
        const int64_t reveal = times[2 * k + 1], next = times[2 * k + 2];
        if (words[k].definition.empty()) {
            EXPECT_LT(Rms(on.samples, at(reveal + 50), at(next - 50)), 30.0) << k;
            continue;
        }
        // The definition sounds to its end, then the pause before the next word is silent.
        EXPECT_GT(Rms(on.samples, at(reveal + 50), at(reveal + said - 50)), 2000.0) << k;
        EXPECT_LT(Rms(on.samples, at(reveal + said + 60), at(next - 20)), 30.0) << k;
        if (k + 1 < words.size()) {
            // The next word's tone begins at its moved time, within a hundredth of a second.
            const size_t onset = SoundOnset(on.samples, at(reveal + said + 60), at(next + 500));
            EXPECT_NEAR(static_cast<double>(onset), static_cast<double>(at(next)), 0.01 * 22050)
                << "word " << k + 2;
        }
    }
}

TEST(InstantRenderTest, BadRequestsFailBeforeAnyFileIsWritten) {
    QTemporaryDir dir;
    const std::string name = dir.filePath("x").toStdString();
    testing::ToneSynthesizer tone;
    // An empty word list and a zero interval are both rejected, and neither leaves a file behind.
    EXPECT_TRUE(InstantRender({}, 2000, &tone, name).IsInvalidArgument());
    EXPECT_TRUE(InstantRender({{"a", "b"}}, 0, &tone, name).IsInvalidArgument());
    EXPECT_FALSE(FileExists(name + ".mp3"));
    EXPECT_FALSE(FileExists(name + ".lrc"));
    const Status status = InstantRender({{"a", "b"}}, 1000, &tone, name + "/no/folder/x");
    EXPECT_FALSE(status.ok());
    // The error names the MP3 path under the missing folder.
    EXPECT_NE(status.message().find("no/folder/x.mp3"), std::string::npos) << status.message();
}

}  // namespace
}  // namespace lintora::recording

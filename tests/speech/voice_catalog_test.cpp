#include "player/voice_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "player/espeak_speech_engine.h"
#include "player/flite_voice.h"
#include "player/resample.h"
#include "player/speech_rate.h"

namespace lintora::player {
namespace {

std::vector<int16_t> Say(const VoiceInfo& voice, std::string_view text, int32_t wpm) {
    std::vector<int16_t> samples;
    const bool ok = SynthesizeWithVoice(voice, text, wpm, [&](const int16_t* block, size_t n) {
        samples.insert(samples.end(), block, block + n);
        return true;
    });
    EXPECT_TRUE(ok) << voice.name;
    return samples;
}

double Rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(VoiceCatalogTest, EveryInstalledVoiceSpeaksItsOwnWayAtTheRecorderRate) {
    const std::vector<const VoiceInfo*> voices = AvailableVoices();
    if (voices.size() < 2) GTEST_SKIP() << "fewer than two voices installed";
    EXPECT_EQ(voices.front()->name, kDefaultVoiceName);
    std::map<std::string_view, std::vector<int16_t>> spoken;
    for (const VoiceInfo* voice : voices) {
        const std::vector<int16_t> samples = Say(*voice, "important", kStartSpeed);
        // At 22,050 Hz "important" at 120 words a minute lasts well under two seconds; a voice
        // left at its own rate (8 or 16 kHz) would be far shorter or longer than its peers.
        const double seconds = static_cast<double>(samples.size()) / kSpeechSampleRate;
        EXPECT_GT(seconds, 0.35) << voice->name;
        EXPECT_LT(seconds, 2.0) << voice->name;
        EXPECT_GT(Rms(samples), 300.0) << voice->name;
        for (const auto& [other, other_samples] : spoken) {
            EXPECT_NE(samples, other_samples) << voice->name << " sounds like " << other;
        }
        spoken.emplace(voice->name, samples);
    }
}

TEST(VoiceCatalogTest, RateChangesTheLengthOfSpeechForEveryVoice) {
    for (const VoiceInfo* voice : AvailableVoices()) {
        const size_t slow =
            Say(*voice, "vegetable garden", WordsPerMinute(SpeechRate::kSlow)).size();
        const size_t normal =
            Say(*voice, "vegetable garden", WordsPerMinute(SpeechRate::kNormal)).size();
        const size_t fast =
            Say(*voice, "vegetable garden", WordsPerMinute(SpeechRate::kFast)).size();
        EXPECT_GT(slow, normal) << voice->name;
        EXPECT_GT(normal, fast) << voice->name;
    }
}

TEST(VoiceCatalogTest, VoicesWithoutDataAreUnavailable) {
    EXPECT_FALSE(FliteVoiceAvailable("cmu_us_nobody"));
    EXPECT_FALSE(EspeakVoiceAvailable("xx-nowhere"));
    EXPECT_EQ(FindVoice("flite-nobody"), nullptr);
    const VoiceInfo missing{"flite-nobody", "", VoiceEngine::kFlite, "cmu_us_nobody"};
    EXPECT_FALSE(VoiceAvailable(missing));
    EXPECT_FALSE(SynthesizeWithVoice(missing, "word", kStartSpeed,
                                     [&](const int16_t*, size_t) { return true; }));
    for (const VoiceInfo* voice : AvailableVoices()) EXPECT_TRUE(VoiceAvailable(*voice));

    // The engine refuses such a voice and keeps the one it had.
    EspeakSpeechEngine engine;
    EXPECT_FALSE(engine.SetVoice("flite-nobody"));
    EXPECT_EQ(engine.voice().name, kDefaultVoiceName);
}

TEST(VoiceCatalogTest, TheEngineReadsWithTheChosenVoiceAndDefinitionsInMandarin) {
    const std::vector<const VoiceInfo*> voices = AvailableVoices();
    if (voices.size() < 2 || !VoiceAvailable(DefinitionVoice())) {
        GTEST_SKIP() << "voices not installed";
    }
    EspeakSpeechEngine engine;
    const std::vector<int16_t> by_default = engine.Synthesize("apple");
    ASSERT_TRUE(engine.SetVoice(voices.back()->name));
    EXPECT_EQ(engine.voice().name, voices.back()->name);
    EXPECT_NE(engine.Synthesize("apple"), by_default);
    // Some engines vary a word by a few samples from call to call; its length tells the voice.
    EXPECT_NEAR(static_cast<double>(engine.Synthesize("apple").size()),
                static_cast<double>(Say(*voices.back(), "apple", kStartSpeed).size()),
                0.02 * 22050);

    // The definition voice is the same whichever voice reads the words.
    const std::vector<int16_t> definition = engine.SynthesizeDefinition("苹果，一种水果");
    EXPECT_GT(static_cast<double>(definition.size()) / kSpeechSampleRate, 0.5);
    const std::vector<int16_t> mandarin = Say(DefinitionVoice(), "苹果，一种水果", kStartSpeed);
    EXPECT_NEAR(static_cast<double>(definition.size()), static_cast<double>(mandarin.size()),
                0.02 * static_cast<double>(mandarin.size()));
    EXPECT_GT(Rms(definition), 300.0);
    EXPECT_TRUE(engine.SynthesizeDefinition("").empty());
}

TEST(ResampleTest, KeepsPitchAndDurationAcrossRates) {
    // One second of 440 Hz at 16 kHz (a Flite voice's rate) and at 8 kHz.
    for (const int from : {8000, 16000}) {
        std::vector<int16_t> tone(static_cast<size_t>(from));
        for (size_t i = 0; i < tone.size(); ++i) {
            tone[i] = static_cast<int16_t>(
                10000 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / from));
        }
        const std::vector<int16_t> out = Resample(tone, from, kSpeechSampleRate);
        EXPECT_NEAR(static_cast<double>(out.size()), kSpeechSampleRate, 50) << from;
        int crossings = 0;
        for (size_t i = 1000; i + 1 < out.size() - 1000; ++i) {
            if ((out[i] < 0) != (out[i + 1] < 0)) ++crossings;
        }
        const double seconds = static_cast<double>(out.size() - 2001) / kSpeechSampleRate;
        EXPECT_NEAR(crossings / 2.0 / seconds, 440.0, 3.0) << from;
    }
    const std::vector<int16_t> same = {1, 2, 3};
    EXPECT_EQ(Resample(same, kSpeechSampleRate, kSpeechSampleRate), same);
}

}  // namespace
}  // namespace lintora::player

/*
 * Checks every installed voice against the speech pipeline: each must speak audibly, sound unlike
 * the others, and come out at the recorder's sample rate, and each must lengthen or shorten speech
 * with the rate. Voices without data must be refused, and the engine keeps its current voice when
 * one is. The engine must read words with the chosen voice but definitions with the single
 * definition voice. Say gathers a voice's streamed blocks into one vector, and tests compare those
 * vectors by length, content and Rms loudness.
 */
#include "speech/voice_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "speech/desktop_speech_engine.h"
#include "speech/flite_voice.h"
#include "speech/resample.h"
#include "speech/speech_rate.h"

namespace lintora::player {
namespace {

// Appends each block the synthesizer hands over; returning true keeps the stream going, and a
// failed synthesis still returns whatever arrived, with the voice's name in the failure.
std::vector<int16_t> Say(const speech::VoiceInfo& voice, std::string_view text, int32_t wpm) {
    std::vector<int16_t> samples;
    const bool ok = speech::SynthesizeWithVoice(voice, text, wpm, [&](const int16_t* block, size_t n) {
        samples.insert(samples.end(), block, block + n);
        return true;
    });
    EXPECT_TRUE(ok) << voice.name;
    return samples;
}

// Squares are summed as double so int16 products cannot overflow; empty input gives 0 instead of
// dividing by zero, and {300, -300} gives 300.
double Rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(VoiceCatalogTest, EveryInstalledVoiceSpeaksItsOwnWayAtTheRecorderRate) {
    const std::vector<const speech::VoiceInfo*> voices = speech::AvailableVoices();
    if (voices.size() < 2) GTEST_SKIP() << "fewer than two voices installed";
    EXPECT_EQ(voices.front()->name, speech::kDefaultVoiceName);
    // Keyed by voice name; each voice is compared with every voice before it, so identical output
    // from any two voices is reported.
    std::map<std::string_view, std::vector<int16_t>> spoken;
    for (const speech::VoiceInfo* voice : voices) {
        const std::vector<int16_t> samples = Say(*voice, "important", speech::kStartSpeed);
        // At 22,050 Hz "important" at 120 words a minute lasts well under two seconds; a voice
        // left at its own rate (8 or 16 kHz) would be far shorter or longer than its peers.
        const double seconds = static_cast<double>(samples.size()) / sound::kSpeechSampleRate;
        EXPECT_GT(seconds, 0.35) << voice->name;
        EXPECT_LT(seconds, 2.0) << voice->name;
        // Above 300 the samples hold audible speech rather than near silence.
        EXPECT_GT(Rms(samples), 300.0) << voice->name;
        for (const auto& [other, other_samples] : spoken) {
            EXPECT_NE(samples, other_samples) << voice->name << " sounds like " << other;
        }
        spoken.emplace(voice->name, samples);
    }
}

TEST(VoiceCatalogTest, RateChangesTheLengthOfSpeechForEveryVoice) {
    for (const speech::VoiceInfo* voice : speech::AvailableVoices()) {
        // The same text at three rates must give strictly more samples at each slower rate.
        const size_t slow =
            Say(*voice, "vegetable garden", speech::WordsPerMinute(speech::SpeechRate::kSlow)).size();
        const size_t normal =
            Say(*voice, "vegetable garden", speech::WordsPerMinute(speech::SpeechRate::kNormal)).size();
        const size_t fast =
            Say(*voice, "vegetable garden", speech::WordsPerMinute(speech::SpeechRate::kFast)).size();
        EXPECT_GT(slow, normal) << voice->name;
        EXPECT_GT(normal, fast) << voice->name;
    }
}

TEST(VoiceCatalogTest, VoicesWithoutDataAreUnavailable) {
    EXPECT_FALSE(speech::FliteVoiceAvailable("cmu_us_nobody"));
    EXPECT_FALSE(speech::EspeakVoiceAvailable("xx-nowhere"));
    EXPECT_EQ(speech::FindVoice("flite-nobody"), nullptr);
    // Names Flite data that is not installed, so every path that takes a VoiceInfo can be checked
    // for refusing it.
    const speech::VoiceInfo missing{"flite-nobody", "", speech::VoiceEngine::kFlite, "cmu_us_nobody"};
    EXPECT_FALSE(speech::VoiceAvailable(missing));
    EXPECT_FALSE(speech::SynthesizeWithVoice(missing, "word", speech::kStartSpeed,
                                     [&](const int16_t*, size_t) { return true; }));
    for (const speech::VoiceInfo* voice : speech::AvailableVoices()) EXPECT_TRUE(speech::VoiceAvailable(*voice));

    // The engine refuses such a voice and keeps the one it had.
    speech::DesktopSpeechEngine engine;
    EXPECT_FALSE(engine.SetVoice("flite-nobody"));
    EXPECT_EQ(engine.voice().name, speech::kDefaultVoiceName);
}

TEST(VoiceCatalogTest, TheEngineReadsWithTheChosenVoiceAndDefinitionsInMandarin) {
    const std::vector<const speech::VoiceInfo*> voices = speech::AvailableVoices();
    // Needs a second voice to switch to and the definition voice installed.
    if (voices.size() < 2 || !speech::VoiceAvailable(speech::DefinitionVoice())) {
        GTEST_SKIP() << "voices not installed";
    }
    speech::DesktopSpeechEngine engine;
    const std::vector<int16_t> by_default = engine.Synthesize("apple");
    ASSERT_TRUE(engine.SetVoice(voices.back()->name));
    EXPECT_EQ(engine.voice().name, voices.back()->name);
    // After switching voices the samples must differ; the length check below allows 0.02 × 22050 =
    // 441 samples, 20 ms, between the engine and a direct call with the same voice.
    EXPECT_NE(engine.Synthesize("apple"), by_default);
    // Some engines vary a word by a few samples from call to call; its length tells the voice.
    EXPECT_NEAR(static_cast<double>(engine.Synthesize("apple").size()),
                static_cast<double>(Say(*voices.back(), "apple", speech::kStartSpeed).size()),
                0.02 * 22050);

    // The definition voice is the same whichever voice reads the words.
    const std::vector<int16_t> definition = engine.SynthesizeDefinition("苹果，一种水果");
    EXPECT_GT(static_cast<double>(definition.size()) / sound::kSpeechSampleRate, 0.5);
    const std::vector<int16_t> mandarin = Say(speech::DefinitionVoice(), "苹果，一种水果", speech::kStartSpeed);
    // Within 2% of the definition voice read directly, which holds whichever voice the engine was
    // set to.
    EXPECT_NEAR(static_cast<double>(definition.size()), static_cast<double>(mandarin.size()),
                0.02 * static_cast<double>(mandarin.size()));
    EXPECT_GT(Rms(definition), 300.0);
    // Empty text gives no samples at all.
    EXPECT_TRUE(engine.SynthesizeDefinition("").empty());
}

TEST(ResampleTest, KeepsPitchAndDurationAcrossRates) {
    // One second of 440 Hz at 16 kHz (a Flite voice's rate) and at 8 kHz.
    for (const int from : {8000, 16000}) {
        // Exactly one second: `from` samples at rate `from`, amplitude 10000 within int16 range.
        std::vector<int16_t> tone(static_cast<size_t>(from));
        for (size_t i = 0; i < tone.size(); ++i) {
            tone[i] = static_cast<int16_t>(
                10000 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / from));
        }
        const std::vector<int16_t> out = speech::Resample(tone, from, sound::kSpeechSampleRate);
        // One second in should stay one second out, about 22050 samples.
        EXPECT_NEAR(static_cast<double>(out.size()), sound::kSpeechSampleRate, 50) << from;
        int crossings = 0;
        // Crossings are counted only between the first and last 1000 samples.
        for (size_t i = 1000; i + 1 < out.size() - 1000; ++i) {
            if ((out[i] < 0) != (out[i + 1] < 0)) ++crossings;
        }
        const double seconds = static_cast<double>(out.size() - 2001) / sound::kSpeechSampleRate;
        // A sine crosses zero twice per cycle: for a span of about 20049 samples, roughly 0.91 s
        // at 22050 Hz, 440 Hz gives about 800 crossings.
        EXPECT_NEAR(crossings / 2.0 / seconds, 440.0, 3.0) << from;
    }
    const std::vector<int16_t> same = {1, 2, 3};
    // When both rates match, the input must come back unchanged.
    EXPECT_EQ(speech::Resample(same, sound::kSpeechSampleRate, sound::kSpeechSampleRate), same);
}

}  // namespace
}  // namespace lintora::player

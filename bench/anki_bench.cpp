// Anki decks: the parts of an export with sound (synthesis and MP3 encoding of each word, which
// run side by side), the package itself, and reading a large deck back.  The whole-process
// figures come from timing `lintora-cli export`/`import` from outside.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "anki/deck_export.h"
#include "anki/deck_import.h"
#include "anki/word_audio.h"
#include "recording/mp3_encoder.h"
#include "sound/speech_samples.h"
#include "speech/speech_rate.h"
#include "speech/voice_catalog.h"

namespace {

// Builds `count` words numbered from 1, each headword a base from the ten-item list plus `i / 10`.
// For example, i = 23 gives serial 24 and "dolphin2". The pair `(i % 10, i / 10)` differs for
// every i, so no two headwords repeat at any count.
std::vector<lintora::wordbank::Word> Words(int count) {
    static const char* const kWords[] = {"apple", "banana", "cherry", "dolphin", "elephant",
                                         "forest", "garden", "harbor", "island", "journey"};
    std::vector<lintora::wordbank::Word> words;
    for (int i = 0; i < count; ++i) {
        // The last field is "1" for i = 0, 7, 14, … and "0" otherwise; each definition carries its
        // own serial number.
        words.push_back({i + 1, std::string(kWords[i % 10]) + std::to_string(i / 10), "5Apl",
                         "n. 第" + std::to_string(i + 1) + "个词", i % 7 == 0 ? "1" : "0"});
    }
    return words;
}

// The headwords of `Words(count)`, in the same order, as plain text for the speech and encoding
// paths.
std::vector<std::string> Texts(int count) {
    std::vector<std::string> texts;
    for (const auto& w : Words(count)) texts.push_back(w.word);
    return texts;
}

// Synthesizes `text` with the default voice at the normal rate, appending every block the callback
// receives so the whole utterance ends up in one vector.
std::vector<int16_t> Speak(const std::string& text) {
    std::vector<int16_t> samples;
    lintora::speech::SynthesizeWithVoice(
        *lintora::speech::FindVoice(lintora::speech::kDefaultVoiceName), text,
        lintora::speech::WordsPerMinute(lintora::speech::SpeechRate::kNormal),
        [&](const int16_t* block, size_t n) {
            samples.insert(samples.end(), block, block + n);
            return true;
        });
    return samples;
}

// Synthesis alone, 100 words one after another.
void BM_Synthesize100Words(benchmark::State& state) {
    // The texts are built before the timing loop, so only synthesis is measured.
    const auto texts = Texts(100);
    for (auto _ : state) {
        for (const auto& t : texts) benchmark::DoNotOptimize(Speak(t));
    }
}
BENCHMARK(BM_Synthesize100Words)->Unit(benchmark::kMillisecond);

// Encoding alone, 100 words already synthesized.
void BM_Encode100Words(benchmark::State& state) {
    // Every word is synthesized before the timing loop, so only encoding is measured. The summed
    // sample count becomes the "seconds" counter: total samples divided by `kSpeechSampleRate`.
    std::vector<std::vector<int16_t>> speech;
    size_t samples = 0;
    for (const auto& t : Texts(100)) {
        speech.push_back(Speak(t));
        samples += speech.back().size();
    }
    state.counters["seconds"] = static_cast<double>(samples) / lintora::sound::kSpeechSampleRate;
    for (auto _ : state) {
        for (const auto& s : speech) {
            std::string mp3;
            lintora::recording::Mp3Settings settings;
            // The quality comes from the benchmark argument, and the registration below runs it
            // once each at 2, 5 and 7.
            settings.quality = static_cast<int>(state.range(0));
            lintora::recording::EncodeMp3(s, lintora::sound::kSpeechSampleRate, 1, &mp3, settings);
            benchmark::DoNotOptimize(mp3);
        }
    }
}
BENCHMARK(BM_Encode100Words)->Arg(2)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

// Both, side by side as the export runs them.
void BM_Speak100WordsToMp3(benchmark::State& state) {
    const auto texts = Texts(100);
    for (auto _ : state) {
        std::vector<std::string> mp3s;
        // Synthesis and encoding of all 100 texts in one call, with an empty string and default
        // options.
        lintora::anki::SpeakEachToMp3(texts, "", {}, &mp3s);
        benchmark::DoNotOptimize(mp3s);
    }
}
// Real time is reported because the work runs side by side, so the CPU time of the calling thread
// alone would not reflect the elapsed cost.
BENCHMARK(BM_Speak100WordsToMp3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Package1000WordsWithoutSound(benchmark::State& state) {
    const auto words = Words(1000);
    for (auto _ : state) {
        std::string package;
        // A fixed timestamp, not the current time, so every iteration builds from identical input.
        lintora::anki::BuildPackage(words, "bench", "00ff", {}, true, 1'700'000'000'000, &package);
        benchmark::DoNotOptimize(package);
    }
}
BENCHMARK(BM_Package1000WordsWithoutSound)->Unit(benchmark::kMillisecond);

void BM_Read10000NoteDeck(benchmark::State& state) {
    // The process id in the name keeps concurrent runs from writing the same file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("anki-bench-" + std::to_string(::getpid()) + ".apkg");
    std::string package;
    // The 10,000-note package is built and written once, outside the timing loop, so only
    // `ReadPackageWords` is timed.
    lintora::anki::BuildPackage(Words(10000), "bench", "00ff", {}, false, 1'700'000'000'000,
                                &package);
    FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(package.data(), 1, package.size(), out);
    std::fclose(out);
    for (auto _ : state) {
        lintora::wordbank::WordList words;
        lintora::anki::ReadPackageWords(file, "", &words);
        benchmark::DoNotOptimize(words);
    }
    // The temporary deck is removed once all iterations are done.
    std::filesystem::remove(file);
}
BENCHMARK(BM_Read10000NoteDeck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Practice: (1) from Enter on an answer to the next dictation word's first audible sample at
// the monitor of a PulseAudio null sink the benchmark starts itself (the drill, the speech
// engine, the server and the sink; recorded at the recorder's default latency and placed in
// time by reference beeps); (2) a 100-word dictation written as MP3 + LRC + PDF with the real
// voice.  Skipped where espeak-ng or pulseaudio is missing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "practice/dictation_files.h"
#include "practice/drill.h"
#include "speech/desktop_speech_engine.h"
#include "speech/espeak_voice.h"
#include "support/private_sound_server.h"

namespace {

using lintora::testing::MonitorRecording;
using lintora::testing::PrivateSoundServer;
using std::chrono::steady_clock;
namespace practice = lintora::practice;
namespace speech = lintora::speech;

// Twenty headwords, reused in a cycle by `Words`.
constexpr const char* kWords[] = {
    "apple",    "banana",   "cherry",   "dolphin", "elephant", "garden",   "history",
    "island",   "journey",  "kitchen",  "library", "mountain", "notebook", "ocean",
    "painting", "question", "river",    "science", "teacher",  "umbrella",
};

// Word i gets serial i + 1 and headword `kWords[i % 20]`, so headwords repeat after twenty. For
// example, i = 25 gives serial 26 and "garden".
std::vector<lintora::wordbank::Word> Words(int count) {
    std::vector<lintora::wordbank::Word> words;
    for (int i = 0; i < count; ++i) {
        words.push_back({i + 1, kWords[i % std::size(kWords)], "", "n. 词", "0"});
    }
    return words;
}

// A front end that shows nothing and only forwards `Say` to the engine, so the drill's speech is
// the only sound reaching the sink.
struct SpeakingFront : practice::DrillFrontEnd {
    explicit SpeakingFront(speech::SpeechEngine& engine) : engine(engine) {}
    void ShowQuestion(const practice::DrillQuestion&, int32_t, int32_t) override {}
    void ShowAnswer(const practice::DrillAnswer&) override {}
    void ShowSummary(const practice::DrillSummary&) override {}
    void Say(const std::string& word) override { engine.Speak(word, speech::kSpeakFlags); }
    speech::SpeechEngine& engine;
};

void BM_EnterToNextWordHeard(benchmark::State& state) {
    if (!speech::EspeakAvailable()) {
        state.SkipWithError("espeak-ng voice data not installed");
        return;
    }
    PrivateSoundServer server;
    if (!server.Start()) {
        state.SkipWithError("pulseaudio cannot start here");
        return;
    }
    MonitorRecording monitor(server);
    if (!monitor.Start()) {
        state.SkipWithError("cannot record the null sink's monitor");
        return;
    }
    speech::DesktopSpeechEngine engine;
    engine.Register(speech::kRegisterText, speech::kRegisterText);
    engine.SetSpeed(speech::kStartSpeed);
    SpeakingFront front(engine);
    // Each iteration answers one word and continues to the next, so one more word than iterations
    // is needed: 21 for the 20 iterations registered below.
    const auto words = Words(static_cast<int>(state.max_iterations) + 1);
    // The grading callback accepts every grade and returns Ok without recording anything.
    practice::Drill drill(
        practice::DrillMode::kDictation,
        practice::MakeQuestions(practice::DrillMode::kDictation, words, words, 1),
        [](const lintora::wordbank::Word&, lintora::review::Grade, lintora::review::CardState*) {
            return lintora::Status::Ok();
        },
        front);
    drill.Start();
    std::vector<steady_clock::time_point> entered;
    for (auto _ : state) {
        // Answers with the current word's own text.
        drill.Answer(drill.current()->word.word);
        // The answer is said again; let it end before Enter.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        // The moment taken just before `Continue` is the start of each measured latency.
        entered.push_back(steady_clock::now());
        (void)drill.Continue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        // Manual time reports a fixed 1.2 s per iteration; the measured latencies are reported
        // through the counters instead.
        state.SetIterationTime(1.2);
    }
    std::string why;
    if (!monitor.Finish(&why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const auto onsets = monitor.Onsets(64, 150);
    std::vector<double> latencies;
    // Each Enter is matched with the first onset from 50 ms before to 1 s after it. For example,
    // onsets at −300 ms and +180 ms yield 180. An Enter with no onset in that window is dropped,
    // so "heard" can be below 20.
    for (const auto& enter : entered) {
        for (const auto& heard : onsets) {
            const double ms = std::chrono::duration<double, std::milli>(heard - enter).count();
            if (ms > -50 && ms < 1000) {
                latencies.push_back(ms);
                break;
            }
        }
    }
    // The median is the upper middle after sorting: index 10 of 20 values.
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["median_ms"] = latencies[latencies.size() / 2];
        state.counters["max_ms"] = latencies.back();
    }
    state.counters["heard"] = static_cast<double>(latencies.size());
}
BENCHMARK(BM_EnterToNextWordHeard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Writes a 100-word dictation with default options to a fixed temporary name, overwriting it each
// iteration.
void BM_Dictation100Words(benchmark::State& state) {
    speech::DesktopSpeechEngine engine;
    const auto words = Words(100);
    const std::string name =
        (std::filesystem::temp_directory_path() / "lintora-practice-bench").string();
    for (auto _ : state) {
        const lintora::Status s =
            practice::WriteDictation(words, practice::DictationOptions{}, &engine, name);
        if (!s.ok()) state.SkipWithError(s.ToString().c_str());
    }
    // Removes the three files that name produces.
    for (const char* extension : {".mp3", ".lrc", ".pdf"}) std::filesystem::remove(name + extension);
}
BENCHMARK(BM_Dictation100Words)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// From a word being shown (the speak call) to its first audible sample at the monitor of a
// PulseAudio null sink that the benchmark starts itself: synthesis, the sound server and the
// sink together.  The time measured is when that sample reached the benchmark through parec, so
// the recorder's own latency is included; `played_ms` estimates when the sink played it from
// the monitor's sample clock.  Also counts the words heard.  Skipped where pulseaudio cannot
// start.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "speech/desktop_speech_engine.h"
#include "speech/espeak_voice.h"
#include "support/private_sound_server.h"

namespace {

using lintora::testing::MonitorRecording;
using lintora::testing::PrivateSoundServer;
using std::chrono::steady_clock;

constexpr const char* kWords[] = {
    "apple",    "banana",   "cherry",   "dolphin", "elephant", "garden",   "history",
    "island",   "journey",  "kitchen",  "library", "mountain", "notebook", "ocean",
    "painting", "question", "river",    "science", "teacher",  "umbrella",
};

void BM_WordShownToFirstAudibleSample(benchmark::State& state) {
    if (!lintora::speech::EspeakAvailable()) {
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
    lintora::speech::DesktopSpeechEngine engine;
    engine.Register(lintora::speech::kRegisterText, lintora::speech::kRegisterText);
    engine.SetSpeed(lintora::speech::kStartSpeed);

    std::vector<double> latencies;
    std::vector<double> played;
    size_t word = 0;
    int heard = 0;
    for (auto _ : state) {
        const size_t from = monitor.frames();
        const steady_clock::time_point shown = steady_clock::now();
        engine.Speak(kWords[word++ % std::size(kWords)], lintora::speech::kSpeakFlags);
        // A word lasts under a second; the pause lets it end before the next.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        const std::vector<size_t> onsets = monitor.OnsetFrames(64, 150, from);
        if (onsets.empty()) {
            state.SetIterationTime(1.2);
            continue;
        }
        ++heard;
        const std::chrono::duration<double> latency = monitor.ArrivalOf(onsets.front()) - shown;
        latencies.push_back(latency.count() * 1000.0);
        played.push_back(std::chrono::duration<double, std::milli>(
                             monitor.TimeOf(onsets.front()) - shown)
                             .count());
        state.SetIterationTime(std::max(0.0, latency.count()));
    }
    std::sort(latencies.begin(), latencies.end());
    std::sort(played.begin(), played.end());
    if (!latencies.empty()) {
        state.counters["median_ms"] = latencies[latencies.size() / 2];
        state.counters["max_ms"] = latencies.back();
        state.counters["played_ms"] = played[played.size() / 2];
    }
    state.counters["heard"] = heard;
    state.counters["spoken"] = static_cast<double>(word);
}
BENCHMARK(BM_WordShownToFirstAudibleSample)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();

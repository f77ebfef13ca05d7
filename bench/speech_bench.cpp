// Speak latency: from the speak call to the first synthesized samples being ready.  The sound
// output is not part of the figure (it may be absent on the measuring machine).

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "speech/desktop_speech_engine.h"
#include "speech/espeak_voice.h"

namespace {

using lintora::speech::DesktopSpeechEngine;

// Skips with an error instead of timing when the espeak-ng voice data is missing.
void BM_SpeakToFirstSamples(benchmark::State& state) {
    if (!lintora::speech::EspeakAvailable()) {
        state.SkipWithError("espeak-ng voice data not installed");
        return;
    }
    lintora::speech::DesktopSpeechEngine engine;
    engine.Register(lintora::speech::kRegisterText, lintora::speech::kRegisterText);
    engine.SetSpeed(lintora::speech::kStartSpeed);
    std::mutex mutex;
    std::condition_variable ready;
    bool first = false;
    // The listener sets `first` under the mutex, so the wait below cannot miss a notification that
    // arrives between its check and its sleep.
    engine.SetFirstSamplesListener([&] {
        std::lock_guard<std::mutex> lock(mutex);
        first = true;
        ready.notify_one();
    });
    const char* words[] = {"apple", "vocabulary", "pronunciation", "tree", "international"};
    size_t next = 0;
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // `first` is cleared before the clock starts, so a signal left over from the previous
            // word cannot end this iteration early.
            first = false;
        }
        const auto start = std::chrono::steady_clock::now();
        // Cycles through the five words: the seventh call (next = 6) speaks words[6 % 5], which is
        // "vocabulary".
        engine.Speak(words[next++ % std::size(words)], lintora::speech::kSpeakFlags);
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate returns at once if the samples were ready before the wait began, and it
        // rides out spurious wakeups.
        ready.wait(lock, [&] { return first; });
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // With manual time, only the span from Speak to the first samples is reported, not the
        // locking around it.
        state.SetIterationTime(took.count());
    }
    // The mutex is declared after the engine and is therefore destroyed first, so the listener is
    // cleared to keep later callbacks away from it.
    engine.SetFirstSamplesListener({});
}
BENCHMARK(BM_SpeakToFirstSamples)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The result is returned directly, so the library's own clock times a whole synthesis with the
// engine's defaults.
void BM_SynthesizeWord(benchmark::State& state) {
    lintora::speech::DesktopSpeechEngine engine;
    for (auto _ : state) benchmark::DoNotOptimize(engine.Synthesize("pronunciation"));
}
BENCHMARK(BM_SynthesizeWord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

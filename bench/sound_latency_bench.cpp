// From a word being shown (the speak call) to its first audible sample at the monitor of a null
// sink, on sound servers the benchmark starts itself: PulseAudio, PulseAudio with
// module-suspend-on-idle, PipeWire (pipewire-pulse with wireplumber).  Nothing else is connected
// to the sink: the monitor is recorded at the recorder's default latency and placed in time by
// reference beeps before and after (tests/support/private_sound_server.h).  Reports per server:
//   median_ms, max_ms    20 words a study step apart, through the program's speech engine
//   after_idle_ms        the first word after the stream was closed for being idle (median of 3)
//   cpu_percent          the program's processor time while studying, of one core
//   heard                words heard of those spoken
// A server that cannot start here is skipped with the reason.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "sound/sound_server_output.h"
#include "sound/speech_samples.h"
#include "speech/desktop_speech_engine.h"
#include "speech/espeak_voice.h"
#include "support/private_sound_server.h"

namespace {

using lintora::testing::MonitorRecording;
using lintora::testing::PrivateSoundServer;
using lintora::testing::SoundServerKind;
using std::chrono::milliseconds;
using std::chrono::steady_clock;
namespace speech = lintora::speech;

constexpr const char* kWords[] = {
    "apple",    "banana",   "cherry",   "dolphin", "elephant", "garden",   "history",
    "island",   "journey",  "kitchen",  "library", "mountain", "notebook", "ocean",
    "painting", "question", "river",    "science", "teacher",  "umbrella",
};
// A word and its reveal at the default pace: the word is spoken every two steps of 2 s; the
// benchmark keeps a shorter 1.2 s so that it ends sooner, which only raises the processor share.
constexpr milliseconds kWordSpacing{1200};

double Ms(steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The delay from each moment in `shown` to the first onset after it (within 1 s); words not
// heard are left out.
std::vector<double> Delays(const MonitorRecording& monitor,
                           const std::vector<steady_clock::time_point>& shown) {
    const auto onsets = monitor.Onsets(64, 150, shown.front() - milliseconds(100));
    std::vector<double> delays;
    for (const auto& at : shown) {
        for (const auto& heard : onsets) {
            const double delay = Ms(heard - at);
            if (delay > -50 && delay < 1000) {
                delays.push_back(delay);
                break;
            }
        }
    }
    return delays;
}

void BM_WordShownToHeard(benchmark::State& state, SoundServerKind kind) {
    if (!speech::EspeakAvailable()) {
        state.SkipWithError("espeak-ng voice data not installed");
        return;
    }
    PrivateSoundServer server(kind);
    if (!server.Start()) {
        state.SkipWithError((std::string(SoundServerName(kind)) + " cannot start here").c_str());
        return;
    }
    for (auto _ : state) {
        MonitorRecording monitor(server);
        if (!monitor.Start()) {
            state.SkipWithError("cannot record the null sink's monitor");
            return;
        }
        // A session: the engine connects at start-up, then speaks one word per study step.
        std::vector<steady_clock::time_point> shown;
        double cpu = 0;
        {
            speech::DesktopSpeechEngine engine;
            engine.Register(speech::kRegisterText, speech::kRegisterText);
            engine.SetSpeed(speech::kStartSpeed);
            std::this_thread::sleep_for(milliseconds(500));
            const double cpu_before = CpuSeconds();
            const steady_clock::time_point start = steady_clock::now();
            for (size_t i = 0; i < std::size(kWords); ++i) {
                std::this_thread::sleep_until(start + static_cast<int>(i) * kWordSpacing);
                shown.push_back(steady_clock::now());
                engine.Speak(kWords[i], speech::kSpeakFlags);
            }
            std::this_thread::sleep_until(start + static_cast<int>(std::size(kWords)) * kWordSpacing);
            cpu = 100.0 * (CpuSeconds() - cpu_before) / (Ms(steady_clock::now() - start) / 1000.0);
        }
        // The first word after an idle close: synthesis and a stream opened again.
        std::vector<steady_clock::time_point> after_idle;
        {
            speech::DesktopSpeechEngine synthesizer;
            lintora::sound::SoundServerOutput output(lintora::sound::kSpeechSampleRate,
                                                     "LintoraStudy", milliseconds(300));
            for (int i = 0; i < 3; ++i) {
                std::this_thread::sleep_for(milliseconds(1500));  // closed, the sink idle
                after_idle.push_back(steady_clock::now());
                output.Play(synthesizer.Synthesize(kWords[i]));
            }
            std::this_thread::sleep_for(milliseconds(1200));
        }
        std::string why;
        if (!monitor.Finish(&why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        std::vector<double> delays = Delays(monitor, shown);
        std::vector<double> idle = Delays(monitor, after_idle);
        std::sort(delays.begin(), delays.end());
        std::sort(idle.begin(), idle.end());
        state.counters["heard"] = static_cast<double>(delays.size());
        state.counters["spoken"] = static_cast<double>(shown.size());
        if (!delays.empty()) {
            state.counters["median_ms"] = delays[delays.size() / 2];
            state.counters["max_ms"] = delays.back();
        }
        if (!idle.empty()) state.counters["after_idle_ms"] = idle[idle.size() / 2];
        state.counters["cpu_percent"] = cpu;
    }
}
BENCHMARK_CAPTURE(BM_WordShownToHeard, PulseAudio, SoundServerKind::kPulse)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WordShownToHeard, PulseAudioSuspendOnIdle,
                  SoundServerKind::kPulseSuspendOnIdle)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WordShownToHeard, PipeWire, SoundServerKind::kPipeWire)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

#include "speech/desktop_speech_engine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "speech/espeak_voice.h"

namespace lintora::player {
namespace {

double Rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(DesktopSpeechEngineTest, SynthesizesAnAudibleWord) {
    if (!speech::EspeakAvailable()) GTEST_SKIP() << "espeak-ng voice data not installed";
    speech::DesktopSpeechEngine engine;
    engine.Register(speech::kRegisterText, speech::kRegisterText);
    engine.SetSpeed(speech::kStartSpeed);
    const std::vector<int16_t> apple = engine.Synthesize("apple");
    const double seconds = static_cast<double>(apple.size()) / sound::kSpeechSampleRate;
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 2.0);
    EXPECT_GT(Rms(apple), 500.0) << "samples are (nearly) silent";
    EXPECT_TRUE(engine.Synthesize("").empty());

    // A slower speed gives a longer word: the value is read as words per minute.
    engine.SetSpeed(80);
    const std::vector<int16_t> slow = engine.Synthesize("apple");
    EXPECT_GT(slow.size(), apple.size());
}

// Waits for the synthesis thread to report first samples.
struct FirstSamples {
    std::mutex mutex;
    std::condition_variable ready;
    int count = 0;
    void Notify() {
        std::lock_guard<std::mutex> lock(mutex);
        ++count;
        ready.notify_all();
    }
    bool WaitFor(int n) {
        std::unique_lock<std::mutex> lock(mutex);
        return ready.wait_for(lock, std::chrono::seconds(10), [&] { return count >= n; });
    }
};

// The first-samples listener holds the speech thread until every Speak call has returned, so a
// Speak that waited for synthesis would sit out the gate's timeout.  No tight time limit: a
// loaded machine must not make this fail.  Shared, because the speech thread may still call a
// listener it copied after the test has moved on.
struct SpeechGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    FirstSamples first;
};

void SpeakQuicklyAndInBackground(speech::DesktopSpeechEngine& engine) {
    auto gate = std::make_shared<SpeechGate>();
    engine.SetFirstSamplesListener([gate] {
        {
            std::unique_lock<std::mutex> lock(gate->mutex);
            gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->open; });
        }
        gate->first.Notify();
    });
    engine.Register(speech::kRegisterText, speech::kRegisterText);
    engine.SetSpeed(speech::kStartSpeed);
    const auto start = std::chrono::steady_clock::now();
    for (const char* word : {"apple", "banana", "cherry", "", "date", "elephant"}) {
        engine.Speak(word, speech::kSpeakFlags);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    {
        std::lock_guard<std::mutex> lock(gate->mutex);
        gate->open = true;
    }
    gate->changed.notify_all();
    EXPECT_LT(took, std::chrono::seconds(4)) << "speak must not wait for synthesis";
    if (speech::EspeakAvailable()) {
        // Earlier words may be cut off, but the last one is always synthesized.
        EXPECT_TRUE(gate->first.WaitFor(1));
    }
    engine.SetFirstSamplesListener({});
}

TEST(DesktopSpeechEngineTest, SpeakReturnsAtOnceWithoutQtApplication) {
    speech::DesktopSpeechEngine engine;
    SpeakQuicklyAndInBackground(engine);
}

TEST(DesktopSpeechEngineTest, SpeakReturnsAtOnceWithoutSoundDevice) {
    // A sound server that cannot exist: the sound side finds no device and stays silent.
    setenv("PULSE_SERVER", "unix:/nonexistent/lintora-no-sound", 1);
    int argc = 1;
    char name[] = "player_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    {
        speech::DesktopSpeechEngine engine;
        std::atomic<int> told_unreachable{0};
        engine.SetSoundReachableListener([&](bool reachable) {
            if (!reachable) ++told_unreachable;
        });
        SpeakQuicklyAndInBackground(engine);
        // Let the speech thread try the sound output before the engine shuts down.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Told once, not for every silent word.
        if (speech::EspeakAvailable()) {
            EXPECT_EQ(told_unreachable.load(), 1);
        }
    }
    unsetenv("PULSE_SERVER");
}

}  // namespace
}  // namespace lintora::player

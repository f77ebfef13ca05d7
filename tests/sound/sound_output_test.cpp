// The sound output against real sound servers that the test starts itself (PulseAudio, the same
// suspending idle sinks, PipeWire): what is played is recorded from the null sink's monitor at
// the recorder's default latency and placed in time by reference beeps.
#include "sound/sound_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "sound/sound_server_output.h"
#include "sound/speech_samples.h"
#include "support/each_sound_server.h"
#include "support/private_sound_server.h"
#include "support/until_the_recording_keeps_time.h"

namespace lintora::sound {
namespace {

using lintora::testing::MonitorRecording;
using lintora::testing::PrivateSoundServer;
using lintora::testing::SoundServerKind;
using lintora::testing::UntilTheRecordingKeepsTime;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Heard this soon after it is handed over, or it is late.
constexpr double kOnTimeMs = 80.0;

// A word-sized burst: 250 ms of a tone after 30 ms of the near-silence speech starts with.
std::vector<int16_t> Burst() {
    std::vector<int16_t> samples(kSpeechSampleRate * 28 / 100, 0);
    for (size_t i = kSpeechSampleRate * 3 / 100; i < samples.size(); ++i) {
        samples[i] =
            static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / kSpeechSampleRate));
    }
    return samples;
}

double Ms(steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

class SoundOutputTest : public ::testing::TestWithParam<SoundServerKind> {
  protected:
    SoundOutputTest() : server_(GetParam()) {}

    void SetUp() override {
        if (!server_.Start()) {
            GTEST_SKIP() << SoundServerName(GetParam()) << " cannot start here";
        }
    }

    // Plays a burst every `spacing` and returns when each was handed over.
    template <typename Output>
    static std::vector<steady_clock::time_point> PlayBursts(Output& out, int count,
                                                            milliseconds spacing) {
        std::vector<steady_clock::time_point> played;
        const auto start = steady_clock::now();
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_until(start + i * spacing);
            played.push_back(steady_clock::now());
            EXPECT_TRUE(out.Play(Burst())) << "burst " << i;
        }
        std::this_thread::sleep_for(milliseconds(400));
        return played;
    }

    static void Finish(MonitorRecording& monitor) { lintora::testing::FinishRecording(monitor); }

    static void ExpectHeardAtOnce(const std::vector<steady_clock::time_point>& heard,
                                  const std::vector<steady_clock::time_point>& played) {
        ASSERT_EQ(heard.size(), played.size()) << "every utterance is heard, once";
        for (size_t i = 0; i < played.size(); ++i) {
            const double delay = Ms(heard[i] - played[i]);
            EXPECT_GT(delay, -20.0) << "burst " << i;
            EXPECT_LT(delay, kOnTimeMs) << "burst " << i;
        }
    }

    PrivateSoundServer server_;
};

// The fault this guards against: a word waiting behind the silence an idle sink renders far
// ahead (each word on a fresh stream), so words came seconds late or were never heard.  A new
// word also cuts off the one still sounding.
TEST_P(SoundOutputTest, EveryUtteranceIsHeardPromptlyAndCutsOffTheOneBefore) {
    UntilTheRecordingKeepsTime([&] {
        MonitorRecording monitor(server_);
        ASSERT_TRUE(monitor.Start());
        SoundOutput out;
        ASSERT_TRUE(out.Open()) << "as the program does at start-up";
        const auto played = PlayBursts(out, 12, milliseconds(400));

        // Stopped 100 ms in, a 250 ms burst sounds for about 100 ms.
        const auto cut = steady_clock::now();
        out.Play(Burst());
        std::this_thread::sleep_for(milliseconds(100));
        out.Stop();
        std::this_thread::sleep_for(milliseconds(400));
        EXPECT_TRUE(out.reachable());
        Finish(monitor);

        ExpectHeardAtOnce(monitor.Onsets(300, 60, played.front() - milliseconds(200), cut), played);
        const double cut_ms = monitor.LoudMs(cut, cut + milliseconds(350));
        EXPECT_GT(cut_ms, 50.0);
        EXPECT_LT(cut_ms, 170.0);
    });
}

// Closed after a while without sound, the stream is opened again for the next word, which is
// then heard within 150 ms.
TEST_P(SoundOutputTest, TheFirstWordAfterAnIdleCloseIsPrompt) {
    UntilTheRecordingKeepsTime([&] {
        MonitorRecording monitor(server_);
        ASSERT_TRUE(monitor.Start());
        SoundServerOutput out(kSpeechSampleRate, "test", milliseconds(300));
        std::vector<steady_clock::time_point> played;
        for (int i = 0; i < 3; ++i) {
            played.push_back(steady_clock::now());
            ASSERT_TRUE(out.Play(Burst()));
            EXPECT_TRUE(out.stream_open());
            std::this_thread::sleep_for(milliseconds(1500));
            EXPECT_FALSE(out.stream_open()) << "closed after 300 ms without sound";
        }
        Finish(monitor);
        const auto heard = monitor.Onsets(300, 60, played.front() - milliseconds(200));
        ASSERT_EQ(heard.size(), played.size());
        for (size_t i = 0; i < played.size(); ++i) {
            EXPECT_LT(Ms(heard[i] - played[i]), 150.0) << i;
        }
    });
}

// A server that goes away costs the word in flight, nothing more: the next word after it is
// back is heard, and without it the output says it reached nothing.
TEST_P(SoundOutputTest, AServerRestartCostsOnlyTheWordsWhileItIsGone) {
    UntilTheRecordingKeepsTime([&] {
        SoundOutput out;
        {
            MonitorRecording monitor(server_);
            ASSERT_TRUE(monitor.Start());
            ASSERT_TRUE(out.Open());
            const auto played = PlayBursts(out, 3, milliseconds(400));
            Finish(monitor);
            ExpectHeardAtOnce(monitor.Onsets(300, 60, played.front() - milliseconds(200)), played);
        }
        server_.Kill();
        std::this_thread::sleep_for(milliseconds(200));  // the connection notices
        EXPECT_FALSE(out.Play(Burst()));
        EXPECT_FALSE(out.reachable());

        ASSERT_TRUE(server_.Start());
        MonitorRecording monitor(server_);
        ASSERT_TRUE(monitor.Start());
        const auto played = PlayBursts(out, 4, milliseconds(400));
        EXPECT_TRUE(out.reachable());
        Finish(monitor);
        // The first word after the return connects again, as the first word after an idle close.
        const auto heard = monitor.Onsets(300, 60, played.front() - milliseconds(200));
        ASSERT_EQ(heard.size(), played.size());
        EXPECT_LT(Ms(heard[0] - played[0]), 150.0);
        ExpectHeardAtOnce({heard.begin() + 1, heard.end()}, {played.begin() + 1, played.end()});
    });
}

// Play, Stop, Open and Close from several threads at once, also while a call waits for the
// server's answer: each call waits its turn (before, a Stop that met a waiting Play aborted the
// program in the client library).
TEST_P(SoundOutputTest, CallsFromSeveralThreadsTakeTurns) {
    SoundServerOutput out(kSpeechSampleRate, "test", milliseconds(50));
    const std::vector<int16_t> burst = Burst();
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; !stop; ++i) {
                switch ((t + i) % 4) {
                    case 0:
                        out.Play(burst);
                        break;
                    case 1:
                        out.Stop();
                        break;
                    case 2:
                        out.Close();  // the next Play waits for a new stream
                        break;
                    default:
                        out.Open();
                        break;
                }
            }
        });
    }
    std::this_thread::sleep_for(milliseconds(1500));
    stop = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(out.Play(burst));
    EXPECT_TRUE(out.reachable());
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundOutputTest, lintora::testing::EachSoundServer(),
                         lintora::testing::SoundServerTestName);

}  // namespace
}  // namespace lintora::sound

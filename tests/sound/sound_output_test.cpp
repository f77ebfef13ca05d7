// The sound output against a real PulseAudio server that the test starts itself: what is played
// is recorded from the null sink's monitor and counted.
#include "sound/sound_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "speech/speech_synthesizer.h"
#include "support/private_sound_server.h"

namespace lintora::player {
namespace {

using lintora::testing::MonitorRecording;
using lintora::testing::PrivateSoundServer;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A word-sized burst: 250 ms of a tone after 30 ms of the near-silence speech starts with.
std::vector<int16_t> Burst() {
    std::vector<int16_t> samples(sound::kSpeechSampleRate * 28 / 100, 0);
    for (size_t i = sound::kSpeechSampleRate * 3 / 100; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / sound::kSpeechSampleRate));
    }
    return samples;
}

double Ms(steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

class SoundOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!server_.Start()) GTEST_SKIP() << "pulseaudio cannot start here";
    }

    // Plays a burst every `spacing` and returns when each was handed over.
    static std::vector<steady_clock::time_point> PlayBursts(sound::SoundOutput& out, int count,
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

    static void ExpectHeardAtOnce(const MonitorRecording& monitor,
                                  const std::vector<steady_clock::time_point>& played) {
        const std::vector<steady_clock::time_point> heard = monitor.Onsets(300, 60);
        ASSERT_EQ(heard.size(), played.size()) << "every utterance is heard, once";
        for (size_t i = 0; i < played.size(); ++i) {
            const double delay = Ms(heard[i] - played[i]);
            EXPECT_GT(delay, -20.0) << "burst " << i;
            EXPECT_LT(delay, 150.0) << "burst " << i;
        }
    }

    PrivateSoundServer server_;
};

// The fault this guards against: a reused stream that silently stopped taking sound, so most
// words were never heard.  A new word also cuts off the one still sounding.
TEST_F(SoundOutputTest, EveryUtteranceIsHeardPromptlyAndCutsOffTheOneBefore) {
    MonitorRecording monitor(server_);
    ASSERT_TRUE(monitor.Start());
    sound::SoundOutput out;
    ExpectHeardAtOnce(monitor, PlayBursts(out, 12, milliseconds(400)));

    // Stopped 100 ms in, a 250 ms burst sounds for about 100 ms.
    const size_t before = monitor.frames();
    out.Play(Burst());
    std::this_thread::sleep_for(milliseconds(100));
    out.Stop();
    std::this_thread::sleep_for(milliseconds(400));
    EXPECT_GT(monitor.LoudMs(before), 50.0);
    EXPECT_LT(monitor.LoudMs(before), 170.0);
    EXPECT_TRUE(out.reachable());
}

// A server that goes away costs the word in flight, nothing more: the next word after it is
// back is heard, and without it the output says it reached nothing.
TEST_F(SoundOutputTest, AServerRestartCostsOnlyTheWordsWhileItIsGone) {
    sound::SoundOutput out;
    {
        MonitorRecording monitor(server_);
        ASSERT_TRUE(monitor.Start());
        ExpectHeardAtOnce(monitor, PlayBursts(out, 3, milliseconds(400)));
    }
    server_.Kill();
    std::this_thread::sleep_for(milliseconds(200));  // the connection notices
    EXPECT_FALSE(out.Play(Burst()));
    EXPECT_FALSE(out.reachable());

    ASSERT_TRUE(server_.Start());
    MonitorRecording monitor(server_);
    ASSERT_TRUE(monitor.Start());
    ExpectHeardAtOnce(monitor, PlayBursts(out, 4, milliseconds(400)));
    EXPECT_TRUE(out.reachable());
}

TEST(SoundOutputWithoutServerTest, AServerWithoutOutputDeviceCountsAsNoSound) {
    PrivateSoundServer server;
    if (!server.Start(/*output=*/false)) GTEST_SKIP() << "pulseaudio cannot start here";
    sound::SoundOutput out;
    EXPECT_FALSE(out.Play(Burst()));
    EXPECT_FALSE(out.reachable());
}

TEST(SoundOutputWithoutServerTest, StaysSilentAndSaysSoWithoutWaiting) {
    PrivateSoundServer nowhere;  // never started: its address leads nowhere
    setenv("PULSE_SERVER", nowhere.server_address().c_str(), 1);
    sound::SoundOutput out;
    EXPECT_TRUE(out.reachable()) << "nothing tried yet";
    const auto start = steady_clock::now();
    EXPECT_FALSE(out.Play(Burst()));
    EXPECT_FALSE(out.Play(Burst()));
    out.Stop();
    EXPECT_LT(Ms(steady_clock::now() - start), 500.0);
    EXPECT_FALSE(out.reachable());
}

}  // namespace
}  // namespace lintora::player

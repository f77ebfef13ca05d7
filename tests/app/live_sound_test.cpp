// The window speaking through a real PulseAudio server that the test starts itself: every word
// shown is heard at its step, also across a server restart, and the window says when no sound
// server can be reached.
#include <QAction>
#include <QLabel>
#include <QThread>
#include <chrono>

#include "app/window/sound_sign.h"
#include "player/study_player.h"
#include "speech/voice_catalog.h"
#include "support/private_sound_server.h"
#include "wired_window_fixture.h"

namespace lintora::app::testing {
namespace {

using lintora::testing::MonitorRecording;
using lintora::testing::PrivateSoundServer;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Silence inside a spoken word stays under this; between two words at the pace below there is
// more.
constexpr int kWordGapMs = 150;
constexpr int kLevel = 300;
constexpr double kOnTimeMs = 150.0;

double MsBetween(steady_clock::time_point from, steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class LiveSoundTest : public WiredWindowTest {
  protected:
    void SetUp() override {
        WiredWindowTest::SetUp();
        if (!server_.Start()) GTEST_SKIP() << "pulseaudio cannot start here";
    }

    // A window that speaks through the engine, with the help line following the sound.
    std::unique_ptr<Form1> MakeSpeakingWindow() {
        auto form = std::make_unique<Form1>(paths_, synthesizer_, &synthesizer_);
        form->Load();
        ShowSoundStateOn(*form, synthesizer_);
        return form;
    }

    // Plays the open bank from its first word; returns when each word was due on screen.
    std::vector<steady_clock::time_point> Play(Form1& form, int words, int interval_ms) {
        std::vector<steady_clock::time_point> due;
        const steady_clock::time_point start = steady_clock::now();
        form.ToolButton(1)->trigger();
        for (int k = 0; k < words; ++k) due.push_back(start + milliseconds(2 * k * interval_ms));
        return due;
    }

    // Runs the window's events for `ms`.
    static void Wait(int ms) {
        RunUntil([] { return false; }, ms);
    }

    // Expects one onset per due word, each on time.
    static void ExpectHeardOnTime(const std::vector<steady_clock::time_point>& heard,
                                  const std::vector<steady_clock::time_point>& due) {
        ASSERT_EQ(heard.size(), due.size()) << "every word is heard, once";
        for (size_t k = 0; k < due.size(); ++k) {
            const double delay = MsBetween(due[k], heard[k]);
            EXPECT_GT(delay, -20.0) << "word " << k + 1;
            EXPECT_LT(delay, kOnTimeMs) << "word " << k + 1;
        }
    }

    PrivateSoundServer server_;
};

TEST_F(LiveSoundTest, EveryWordOfAPassIsHeardOnItsStep) {
    if (synthesizer_.Synthesize("apple").empty()) GTEST_SKIP() << "no espeak-ng voice data";
    AddStoredBank("daily", "fruit", StoredWords(10));
    MonitorRecording monitor(server_);
    ASSERT_TRUE(monitor.Start());
    auto form = MakeSpeakingWindow();
    OpenBank(*form, "daily", "fruit");  // speaks the first word
    Wait(1200);
    const size_t before_play = monitor.frames();
    ASSERT_EQ(monitor.OnsetFrames(kLevel, kWordGapMs).size(), 1u) << "the opened bank's word";

    TypeSpeed(*form, "0.5");
    const auto due = Play(*form, 10, 500);
    ASSERT_TRUE(RunUntil([&] { return !form->Timer(1).isActive(); }, 20000));
    Wait(800);
    std::vector<steady_clock::time_point> heard;
    for (size_t frame : monitor.OnsetFrames(kLevel, kWordGapMs, before_play)) {
        heard.push_back(monitor.TimeOf(frame));
    }
    ExpectHeardOnTime(heard, due);
    EXPECT_EQ(form->Label(3)->text(), kHelpLinkCaption);
}

// The server dies in the middle of a pass and comes back: the words spoken while it is gone are
// lost, the window says so meanwhile, and every word after its return is heard on its step.
TEST_F(LiveSoundTest, AServerRestartMidPassCostsOnlyTheWordsWhileItIsGone) {
    if (synthesizer_.Synthesize("apple").empty()) GTEST_SKIP() << "no espeak-ng voice data";
    AddStoredBank("daily", "fruit", StoredWords(8));
    auto form = MakeSpeakingWindow();
    OpenBank(*form, "daily", "fruit");
    TypeSpeed(*form, "0.5");
    auto monitor = std::make_unique<MonitorRecording>(server_);
    ASSERT_TRUE(monitor->Start());
    const auto due = Play(*form, 8, 500);

    Wait(2500);  // words 1 to 3 were spoken
    EXPECT_EQ(monitor->Onsets(kLevel, kWordGapMs).size(), 3u);
    monitor.reset();
    server_.Kill();
    Wait(1300);  // word 4 falls into the silence
    EXPECT_EQ(form->Label(3)->text(), kNoSoundCaption);

    ASSERT_TRUE(server_.Start());
    monitor = std::make_unique<MonitorRecording>(server_);
    ASSERT_TRUE(monitor->Start());
    const steady_clock::time_point back = steady_clock::now();
    ASSERT_TRUE(RunUntil([&] { return !form->Timer(1).isActive(); }, 20000));
    Wait(800);

    // The words due once the server and its recording are back (a word that began before the
    // recording did would be heard only in part).
    std::vector<steady_clock::time_point> due_after, heard_after;
    for (const auto& d : due) {
        if (d > back + milliseconds(50)) due_after.push_back(d);
    }
    ASSERT_GE(due_after.size(), 2u) << "the restart took too long to test what follows";
    for (const auto& h : monitor->Onsets(kLevel, kWordGapMs)) {
        if (h > due_after.front() - milliseconds(100)) heard_after.push_back(h);
    }
    ExpectHeardOnTime(heard_after, due_after);
    EXPECT_EQ(form->Label(3)->text(), kHelpLinkCaption);
}

// Without a sound server study goes on silently, and the help line says why until sound works.
TEST_F(LiveSoundTest, WithoutASoundServerTheWindowSaysSoUntilSoundWorks) {
    if (synthesizer_.Synthesize("apple").empty()) GTEST_SKIP() << "no espeak-ng voice data";
    AddStoredBank("daily", "fruit", StoredWords(3));
    server_.Kill();
    auto form = MakeSpeakingWindow();
    EXPECT_EQ(form->Label(3)->text(), kHelpLinkCaption) << "nothing was tried yet";
    OpenBank(*form, "daily", "fruit");
    EXPECT_TRUE(RunUntil([&] { return form->Label(3)->text() == kNoSoundCaption; }, 3000));

    form->ToolButton(5)->trigger();  // study goes on: reveal, then the next word
    form->ToolButton(5)->trigger();
    EXPECT_EQ(form->Label(5)->text(), "banana");

    ASSERT_TRUE(server_.Start());
    MonitorRecording monitor(server_);
    ASSERT_TRUE(monitor.Start());
    form->ToolButton(5)->trigger();
    form->ToolButton(5)->trigger();  // cherry
    EXPECT_TRUE(RunUntil([&] { return form->Label(3)->text() == kHelpLinkCaption; }, 3000));
    Wait(800);
    EXPECT_EQ(monitor.Onsets(kLevel, kWordGapMs).size(), 1u);
}

// The chosen voice reads the words aloud, and with 朗读释义 the revealed definition is heard in
// Mandarin: each sounds as long as that voice makes it.
TEST_F(LiveSoundTest, TheChosenVoiceAndTheDefinitionsAreHeard) {
    const speech::VoiceInfo* flite = speech::FindVoice("flite-slt");
    if (flite == nullptr || !speech::VoiceAvailable(*flite) ||
        !speech::VoiceAvailable(speech::DefinitionVoice())) {
        GTEST_SKIP() << "voices not installed";
    }
    AddStoredBank("daily", "fruit", StoredWords(2));
    MonitorRecording monitor(server_);
    ASSERT_TRUE(monitor.Start());
    auto form = MakeSpeakingWindow();
    form->ChooseVoice("flite-slt");
    form->SetSpeakDefinitions(true);
    const double word_ms = 1000.0 * static_cast<double>(synthesizer_.Synthesize("apple").size()) /
                           sound::kSpeechSampleRate;
    const double definition_ms =
        1000.0 * static_cast<double>(synthesizer_.SynthesizeDefinition("n. 苹果").size()) /
        sound::kSpeechSampleRate;
    const size_t before_word = monitor.frames();
    OpenBank(*form, "daily", "fruit");  // speaks apple
    Wait(1500);
    // The heard word lies within the synthesized one (its quiet ends fall below the level).
    EXPECT_GT(monitor.LoudMs(before_word, kLevel), 0.5 * word_ms);
    EXPECT_LT(monitor.LoudMs(before_word, kLevel), word_ms + 50);
    const size_t before_definition = monitor.frames();
    form->Toolbar1_ButtonClick(player::kButtonForward);  // reveals and reads the definition
    Wait(2500);
    EXPECT_GT(monitor.LoudMs(before_definition, kLevel), 0.5 * definition_ms);
    EXPECT_LT(monitor.LoudMs(before_definition, kLevel), definition_ms + 50);
}

}  // namespace
}  // namespace lintora::app::testing

// The window speaking through real sound servers that the test starts itself (PulseAudio, the
// same suspending idle sinks, PipeWire), recorded as a desktop's recorder would (default
// latency, placed in time by reference beeps): every word shown is heard whole at its step and
// at once after a key, also across a server restart, definitions read aloud are never cut off,
// and the window says when no sound server can be reached.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <chrono>

#include "app/startup/remembered_state.h"
#include "app/window/sound_sign.h"
#include "player/study_player.h"
#include "player/study_timers.h"
#include "sound/speech_samples.h"
#include "speech/voice_catalog.h"
#include "support/each_sound_server.h"
#include "support/private_sound_server.h"
#include "support/until_the_recording_keeps_time.h"
#include "wired_window_fixture.h"

namespace lintora::app::testing {
namespace {

using lintora::testing::MonitorRecording;
using lintora::testing::PrivateSoundServer;
using lintora::testing::SoundServerKind;
using lintora::testing::UntilTheRecordingKeepsTime;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Silence inside a spoken word stays under this; between two words at the paces below there is
// more.
constexpr int kWordGapMs = 150;
constexpr int kLevel = 300;
constexpr double kOnTimeMs = 80.0;

double MsBetween(steady_clock::time_point from, steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class LiveSoundTest : public WiredWindowTest {
  protected:
    explicit LiveSoundTest(SoundServerKind kind = SoundServerKind::kPulse) : server_(kind) {}

    void SetUp() override {
        WiredWindowTest::SetUp();
        if (synthesizer_.Synthesize("apple").empty()) GTEST_SKIP() << "no espeak-ng voice data";
        if (!server_.Start()) {
            GTEST_SKIP() << SoundServerName(server_.kind()) << " cannot start here";
        }
        // As start-up does: the engine connects its stream at once (an idle sink suspended
        // meanwhile would also stop the recording's time line).
        synthesizer_.Register(speech::kRegisterText, speech::kRegisterText);
        Wait(300);
    }

    // A window that speaks through the engine, with the help line following the sound.
    std::unique_ptr<Form1> MakeSpeakingWindow() {
        SoundSign sign(synthesizer_);
        auto form = std::make_unique<Form1>(paths_, synthesizer_, &synthesizer_);
        form->Load();
        sign.ShowOn(*form);
        return form;
    }

    // Plays the open bank from its first word; returns when each word was due on screen.
    static std::vector<steady_clock::time_point> Play(Form1& form, int words, int interval_ms) {
        std::vector<steady_clock::time_point> due;
        const steady_clock::time_point start = steady_clock::now();
        form.ToolButton(1)->trigger();
        for (int k = 0; k < words; ++k) due.push_back(start + milliseconds(2 * k * interval_ms));
        return due;
    }

    // A key as the learner presses it; returns when.
    static steady_clock::time_point Press(Form1& form, int key) {
        const steady_clock::time_point at = steady_clock::now();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "");
        QCoreApplication::sendEvent(&form, &press);
        return at;
    }

    // Runs the window's events for `ms`.
    static void Wait(int ms) {
        RunUntil([] { return false; }, ms);
    }

    static void Finish(MonitorRecording& monitor) { lintora::testing::FinishRecording(monitor); }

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

    // How long `text` sounds from its first audible sample, in milliseconds.
    double AudibleMs(const std::vector<int16_t>& samples) {
        return 1000.0 * static_cast<double>(sound::SkipLeadingSilence(samples).size()) /
               sound::kSpeechSampleRate;
    }

    PrivateSoundServer server_;
};

class LiveSoundOnEachServerTest : public LiveSoundTest,
                                  public ::testing::WithParamInterface<SoundServerKind> {
  protected:
    LiveSoundOnEachServerTest() : LiveSoundTest(GetParam()) {}
};

TEST_P(LiveSoundOnEachServerTest, EveryWordOfAPassIsHeardWholeOnItsStep) {
    constexpr int kWords = 5;
    AddStoredBank("daily", "fruit", StoredWords(kWords));
    UntilTheRecordingKeepsTime([&] {
        MonitorRecording monitor(server_);
        ASSERT_TRUE(monitor.Start());
        auto form = MakeSpeakingWindow();
        OpenBank(*form, "daily", "fruit");  // speaks the first word
        Wait(1500);

        TypeSpeed(*form, "1.0");
        const auto due = Play(*form, kWords, 1000);
        ASSERT_TRUE(RunUntil([&] { return !form->Timer(1).isActive(); }, 20000));
        Wait(300);
        Finish(monitor);
        const auto heard = monitor.Onsets(kLevel, kWordGapMs, due.front() - milliseconds(100));
        ExpectHeardOnTime(heard, due);
        // Whole: each word sounds about as long as it was made (its quiet ends fall below the
        // level).
        const auto words = StoredWords(kWords);
        for (size_t k = 0; k < heard.size() && k < words.size(); ++k) {
            const double made = AudibleMs(synthesizer_.Synthesize(words[k].word));
            EXPECT_GT(monitor.LoudMs(heard[k], heard[k] + milliseconds(1900), kLevel), 0.6 * made)
                << words[k].word;
        }
        EXPECT_EQ(form->Label(3)->text(), kHelpLinkCaption);
    });
}

// R says the word again, Space starts playing (saying the word), Right moves on to the next
// word: each is heard at once after the key.
TEST_P(LiveSoundOnEachServerTest, KeysAreHeardAtOnce) {
    AddStoredBank("daily", "fruit", StoredWords(3));
    UntilTheRecordingKeepsTime([&] {
        MonitorRecording monitor(server_);
        ASSERT_TRUE(monitor.Start());
        auto form = MakeSpeakingWindow();
        form->show();
        OpenBank(*form, "daily", "fruit");
        Wait(1500);
        TypeSpeed(*form, "4.0");
        form->setFocus();
        std::vector<steady_clock::time_point> pressed;
        pressed.push_back(Press(*form, Qt::Key_R));
        Wait(1500);
        pressed.push_back(Press(*form, Qt::Key_Space));  // play: says the word on display
        Wait(1500);
        Press(*form, Qt::Key_Space);  // stop
        Press(*form, Qt::Key_Right);  // reveals, silently
        Wait(300);
        pressed.push_back(Press(*form, Qt::Key_Right));  // the next word
        Wait(1500);
        Finish(monitor);
        ASSERT_EQ(form->Label(5)->text(), "banana");
        ExpectHeardOnTime(monitor.Onsets(kLevel, kWordGapMs, pressed.front() - milliseconds(100)),
                          pressed);
    });
}

// The server dies in the middle of a pass and comes back: the words spoken while it is gone are
// lost, the window says so meanwhile, and every word after its return is heard on its step.
TEST_P(LiveSoundOnEachServerTest, AServerRestartMidPassCostsOnlyTheWordsWhileItIsGone) {
    constexpr int kWords = 3;
    AddStoredBank("daily", "fruit", StoredWords(kWords));
    UntilTheRecordingKeepsTime([&] {
        auto form = MakeSpeakingWindow();
        OpenBank(*form, "daily", "fruit");
        TypeSpeed(*form, "4.0");
        Wait(1500);
        const auto due = Play(*form, kWords, 4000);
        Wait(1500);  // word 1 was spoken
        server_.Kill();
        ASSERT_TRUE(server_.Start());
        // The reference beeps of a new recording fit before word 2.
        MonitorRecording monitor(server_);
        ASSERT_TRUE(monitor.Start());
        ASSERT_LT(steady_clock::now() + milliseconds(100), due[1]) << "the restart took too long";
        ASSERT_TRUE(RunUntil([&] { return !form->Timer(1).isActive(); }, 30000));
        Wait(300);
        Finish(monitor);
        // The first word after the return connects again (as after an idle close, within 150 ms).
        const auto heard = monitor.Onsets(kLevel, kWordGapMs, due[1] - milliseconds(100));
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_GT(MsBetween(due[1], heard[0]), -20.0);
        EXPECT_LT(MsBetween(due[1], heard[0]), 150.0);
        ExpectHeardOnTime({heard[1]}, {due[2]});
        EXPECT_EQ(form->Label(3)->text(), kHelpLinkCaption);
    });
}

INSTANTIATE_TEST_SUITE_P(Servers, LiveSoundOnEachServerTest, lintora::testing::EachSoundServer(),
                         lintora::testing::SoundServerTestName);

// Without a sound server study goes on silently, and the help line says why until sound works.
TEST_F(LiveSoundTest, WithoutASoundServerTheWindowSaysSoUntilSoundWorks) {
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
    const auto cherry = steady_clock::now();
    form->ToolButton(5)->trigger();
    form->ToolButton(5)->trigger();  // cherry
    EXPECT_TRUE(RunUntil([&] { return form->Label(3)->text() == kHelpLinkCaption; }, 3000));
    Wait(800);
    Finish(monitor);
    EXPECT_EQ(monitor.Onsets(kLevel, kWordGapMs, cherry - milliseconds(100)).size(), 1u);
}

// A start that reopens the last bank speaks its first word while the window is still loading:
// the sign made before start-up hears that the word went nowhere.
TEST_F(LiveSoundTest, AStartThatReopensTheLastBankShowsTheSign) {
    if (synthesizer_.Synthesize("apple").empty()) GTEST_SKIP() << "no espeak-ng voice data";
    AddStoredBank("daily", "fruit", StoredWords(3));
    RememberedState last;
    last.folder = "daily";
    last.bank = "fruit";
    SaveRememberedState(paths_, last);
    server_.Kill();
    auto form = MakeSpeakingWindow();
    EXPECT_EQ(form->Label(5)->text(), "apple") << "the last bank was opened and spoken";
    EXPECT_TRUE(RunUntil([&] { return form->Label(3)->text() == kNoSoundCaption; }, 3000));
}

// The chosen voice reads the words aloud, and with 朗读释义 the revealed definition is heard in
// Mandarin: each sounds as long as that voice makes it.  While playing, the next word waits
// until the definition has been said.
TEST_F(LiveSoundTest, TheChosenVoiceAndTheDefinitionsAreHeardAndNeverCut) {
    const speech::VoiceInfo* flite = speech::FindVoice("flite-slt");
    if (flite == nullptr || !speech::VoiceAvailable(*flite) ||
        !speech::VoiceAvailable(speech::DefinitionVoice())) {
        GTEST_SKIP() << "voices not installed";
    }
    AddStoredBank("daily", "fruit", StoredWords(3));
    MonitorRecording monitor(server_);
    ASSERT_TRUE(monitor.Start());
    auto form = MakeSpeakingWindow();
    form->ChooseVoice("flite-slt");
    form->SetSpeakDefinitions(true);
    const double word_ms = AudibleMs(synthesizer_.Synthesize("apple"));
    const double definition_ms = AudibleMs(synthesizer_.SynthesizeDefinition("n. 苹果"));
    ASSERT_GT(definition_ms, 1000.0) << "the definition outlasts a step at pace 1.0";

    const auto word_at = steady_clock::now();
    OpenBank(*form, "daily", "fruit");  // speaks apple
    Wait(1500);
    const auto definition_at = steady_clock::now();
    form->Toolbar1_ButtonClick(player::kButtonForward);  // reveals and reads the definition
    Wait(static_cast<int>(definition_ms) + 500);

    // A pass at pace 1.0: each definition is longer than a step, and heard whole.
    form->Toolbar1_ButtonClick(player::kButtonStop);
    TypeSpeed(*form, "1.0");
    const auto pass_at = steady_clock::now();
    form->ToolButton(1)->trigger();
    ASSERT_TRUE(RunUntil([&] { return !form->Timer(1).isActive(); }, 30000));
    const auto pass_end = steady_clock::now();
    Wait(300);
    Finish(monitor);

    // The heard word lies within the synthesized one (its quiet ends fall below the level).
    const double heard_word = monitor.LoudMs(word_at, word_at + milliseconds(1400), kLevel);
    EXPECT_GT(heard_word, 0.5 * word_ms);
    EXPECT_LT(heard_word, word_ms + 50);
    const double heard_definition = monitor.LoudMs(
        definition_at, definition_at + milliseconds(static_cast<int>(definition_ms) + 400), kLevel);
    EXPECT_GT(heard_definition, 0.5 * definition_ms);
    EXPECT_LT(heard_definition, definition_ms + 50);

    // While playing, each step after a definition waits until it has been said plus the pause
    // (the recordings' exact timing is tested with them): the pass lasts that long.
    int64_t least_ms = 0;
    for (const auto& word : StoredWords(3)) {
        const double spoken = AudibleMs(synthesizer_.SynthesizeDefinition(word.definition));
        least_ms += 1000 + player::RevealStepMs(1000, static_cast<int64_t>(spoken));
    }
    EXPECT_GT(MsBetween(pass_at, pass_end), static_cast<double>(least_ms) - 100);
    EXPECT_LT(MsBetween(pass_at, pass_end), static_cast<double>(least_ms) + 3 * 500);
}

}  // namespace
}  // namespace lintora::app::testing

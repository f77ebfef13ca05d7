/*
 * Drives a RecordingPass through whole and partial passes over in-memory word banks, and checks
 * what it shows, says, records and writes as lyrics. The fixture gives the pass hooks whose
 * lambdas only note each call in fixture fields. Time comes from a ManualClock that moves only
 * when a test advances it, the controls live in a FakeView, and tone bursts take the place of a
 * voice. Command2_Click starts a pass and each Timer3_Timer call is one step. The pass reports its
 * step timer through set_step_timer, which RunToEnd watches to know when to stop firing. Lyrics
 * are compared with RenderLrcText, and the scratch WAV is read back at 22050 samples a second to
 * find where each tone starts and where silence lies.
 */
#include "recording/recording_pass.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/file_attributes.h"
#include "recording/instant_render.h"
#include "player/study_timers.h"
#include "recording/recording_selection.h"
#include "recording_test_support.h"
#include "wordbank/word_bank_file.h"

namespace lintora::recording {
namespace {

using testing::FakeView;
using testing::ManualClock;
using testing::ToneSynthesizer;
using wordbank::Control;

// The audible side of the speech engine: remembers what it was asked to say.
class SpokenWords : public speech::SpeechEngine {
  public:
    // Registration and speed are accepted and ignored; these tests only look at what gets spoken.
    void Register(std::string_view, std::string_view) override {}
    void SetSpeed(int32_t) override {}
    // A wrong flag value fails the running test at the call itself, so a bad call is never quietly
    // recorded.
    void Speak(std::string_view text, int32_t flags) override {
        texts.emplace_back(text);
        EXPECT_EQ(flags, speech::kSpeakFlags);
    }
    void SpeakDefinition(std::string_view text) override { definitions.emplace_back(text); }
    // Words passed to Speak, in call order, for comparison with the words the pass showed.
    std::vector<std::string> texts;
    // Texts passed to SpeakDefinition; only the test that turns on SetSpeakDefinitions checks
    // them.
    std::vector<std::string> definitions;
};

// Keeps only each word and its definition, the shape RenderLrcText and RenderMp3 take, so the
// expected lyrics come from the same bank the pass recorded.
std::vector<RecordingWord> AsRecordingWords(const std::vector<wordbank::Word>& words) {
    std::vector<RecordingWord> out;
    for (const auto& w : words) out.push_back({w.word, w.definition});
    return out;
}

// The controls a running pass must disable. OpenBank turns them all on first, so the tests can see
// each one go off at the start and all but Tool2 come back at the end.
constexpr Control kLockedDuringRecording[] = {
    Control::Check1,   Control::Tool1,     Control::Tool2,        Control::Tool4,
    Control::Tool5,    Control::Text1,     Control::Text2,        Control::Combo1,
    Control::Check2,   Control::MenuCards, Control::MenuWordList, Control::MenuQuickMp3,
    Control::Command2, Control::Command3};

class RecordingPassTest : public ::testing::Test {
  protected:
    // Each hook only notes what the pass asked for, so calls and timer state can be checked
    // without a window. apply_range also runs apply_range_ when a test sets one, standing in for
    // the window applying a pending range edit.
    void SetUp() override {
        RecordingHooks hooks;
        hooks.apply_range = [this] {
            ++apply_range_calls_;
            if (apply_range_) apply_range_();
        };
        hooks.stop_playback_timer = [this] { ++stop_playback_calls_; };
        // RunToEnd keeps firing steps only while this is true, so a run ends when the pass stops
        // its own timer.
        hooks.set_step_timer = [this](bool running) { step_timer_ = running; };
        hooks.start_clock = [this](int64_t start) { clock_start_ = start; };
        // -1 marks the elapsed clock as stopped; start_clock keeps the start time so a test can
        // match it to the moment of the click.
        hooks.stop_clock = [this] { clock_start_ = -1; };
        // The pace the pass reads for its steps; RunToEnd sets it before it fires any step.
        hooks.step_interval = [this] { return interval_ms_; };
        // A held step replaces the regular interval once: RunToEnd schedules the next tick this
        // many ms from now, then resets the value to -1.
        hooks.hold_step_timer = [this](int64_t ms) { held_ms_ = ms; };
        // The pass shares state_, view_ and recorder_ with the fixture and reads the same
        // ManualClock, so the stamps in the lyrics and in the WAV follow the test's clock exactly.
        pass_ = std::make_unique<RecordingPass>(state_, view_, recorder_, SysDir(), hooks,
                                                clock_.Function());
        pass_->SetSpeech(&spoken_, &tone_);
    }

    std::string SysDir() const { return dir_.path().toStdString(); }

    // Opens the whole bank as the current word set, on its first word, with no pending range edit.
    void OpenBank(std::vector<wordbank::Word> words) {
        words_ = words;
        ASSERT_TRUE(state_.gWordSet
                        .Open(wordbank::WholeBankQuery(),
                              std::make_shared<wordbank::MemoryWordTable>(std::move(words)))
                        .ok());
        state_.mWordCount = state_.gWordSet.RecordCount();
        state_.mPosition = 1;
        state_.mRangeChanged = false;
        // Every lockable control starts enabled and Command3 disabled, so both the lock at the
        // start and Command3's return at the end can be seen.
        for (Control c : kLockedDuringRecording) view_.SetEnabled(c, true);
        view_.SetEnabled(Control::Command3, false);
    }

    // Fires Timer3 every `interval_ms` (shifted by `jitter_ms` per step), or when a held step
    // is due, until it is stopped.
    int RunToEnd(int interval_ms, std::function<int(int)> jitter_ms = nullptr) {
        interval_ms_ = interval_ms;
        // Due times are counted from the clock as it stands when the run begins.
        int64_t due = clock_.now_ms;
        int steps = 0;
        // The 1000-step cap ends a pass that never stops its timer, so the test fails instead of
        // hanging.
        while (step_timer_ && steps < 1000) {
            ++steps;
            // A held step is due the held time after the tick that held it. Otherwise the next due
            // time is the last due time plus the interval, so the jitter on one tick never shifts
            // later ticks. Example: at 1500 ms a +300 jitter fires step 1 at 1800, yet step 2 is
            // still due at 3000.
            due = held_ms_ >= 0 ? clock_.now_ms + held_ms_ : due + interval_ms;
            held_ms_ = -1;
            // Only the moment the tick fires is jittered, never the schedule it was due on.
            clock_.now_ms = due + (jitter_ms ? jitter_ms(steps) : 0);
            pass_->Timer3_Timer();
        }
        return steps;
    }

    // Declared before pass_, which SetUp builds from SysDir.
    QTemporaryDir dir_;
    ManualClock clock_;
    // Declared after clock_, because the recorder reads time through clock_'s Function from the
    // moment it is built.
    sound::SoundRecorder recorder_{clock_.Function()};
    wordbank::StudyState state_;
    // Setting Text1 or Text2 on this view marks state_.mRangeChanged. state_ is declared above
    // this line, so the pointer is valid when the view is built.
    FakeView view_{&state_.mRangeChanged};
    ToneSynthesizer tone_;
    SpokenWords spoken_;
    std::vector<wordbank::Word> words_;
    std::function<void()> apply_range_;
    int apply_range_calls_ = 0;
    int stop_playback_calls_ = 0;
    bool step_timer_ = false;
    int32_t interval_ms_ = 2000;  // the speed box's pace
    int64_t held_ms_ = -1;        // the next step, when the pass held it back
    int64_t clock_start_ = -1;
    std::unique_ptr<RecordingPass> pass_;
};

// With no words, a start must leave the recorder, the step timer, the captions, Command2 and
// speech exactly as they were.
TEST_F(RecordingPassTest, AnEmptySelectionChangesNothing) {
    OpenBank({});
    const auto captions = view_.captions;
    pass_->Command2_Click();
    EXPECT_FALSE(pass_->recording());
    EXPECT_FALSE(recorder_.is_open());
    EXPECT_FALSE(step_timer_);
    EXPECT_EQ(view_.captions, captions);
    EXPECT_TRUE(view_.IsEnabled(Control::Command2));
    EXPECT_TRUE(spoken_.texts.empty());
}

TEST_F(RecordingPassTest, AWholePassShowsSpeaksRecordsAndStampsEveryStep) {
    OpenBank(testing::SampleWords(3));
    // Playback had moved on; the recording still starts from the first word.
    ASSERT_TRUE(state_.gWordSet.MoveLast().ok());
    state_.mPosition = 3;
    const int64_t started = clock_.now_ms;
    pass_->Command2_Click();

    ASSERT_TRUE(pass_->recording());
    // Starting a pass stops playback exactly once.
    EXPECT_EQ(stop_playback_calls_, 1);
    for (Control c : kLockedDuringRecording) EXPECT_FALSE(view_.IsEnabled(c)) << int(c);
    EXPECT_TRUE(view_.IsEnabled(Control::Command1));
    // Text2 shows the serial of the last recorded word, here 3, and the slider spans the three
    // words.
    EXPECT_EQ(view_.Caption(Control::Text2), "3");
    EXPECT_EQ(view_.Caption(Control::Label4), "00:00.00");
    EXPECT_EQ(view_.Caption(Control::Label5), "apple");
    EXPECT_EQ(view_.Caption(Control::Label8), "[");
    EXPECT_EQ(view_.Caption(Control::Label7), "");
    EXPECT_EQ(view_.slider_max, 3);
    EXPECT_EQ(view_.slider_value, 1);
    EXPECT_EQ(state_.mPosition, 1);
    EXPECT_EQ(pass_->record_limit(), 3);
    EXPECT_TRUE(step_timer_);
    EXPECT_EQ(clock_start_, started);
    EXPECT_TRUE(recorder_.is_recording());

    // Step 1 reveals the definition; step 2 shows the next word (cherry has no phonetic).
    clock_.now_ms += 2000;
    pass_->Timer3_Timer();
    EXPECT_EQ(view_.Caption(Control::Label7), "n. 苹果");
    EXPECT_EQ(spoken_.texts.size(), 1u);
    EXPECT_EQ(RunToEnd(2000), 5);  // two more words, then the step that stops

    EXPECT_EQ(spoken_.texts, (std::vector<std::string>{"apple", "banana", "cherry"}));
    EXPECT_EQ(pass_->lrc().text(), RenderLrcText(AsRecordingWords(words_), 2000));
    EXPECT_FALSE(pass_->recording());
    EXPECT_FALSE(recorder_.is_open());
    EXPECT_FALSE(step_timer_);
    EXPECT_EQ(clock_start_, -1);
    EXPECT_EQ(view_.Caption(Control::Label4), "00:00:00");
    for (Control c : kLockedDuringRecording) {
        if (c != Control::Tool2) {
            EXPECT_TRUE(view_.IsEnabled(c)) << int(c);
        }
    }
    EXPECT_FALSE(view_.IsEnabled(Control::Tool2));
    EXPECT_FALSE(view_.IsEnabled(Control::Command1));
    EXPECT_EQ(state_.mPosition, 1);
    EXPECT_EQ(view_.Caption(Control::Label5), "apple");
    EXPECT_EQ(view_.Caption(Control::Label7), "");
    EXPECT_EQ(view_.slider_max, 3);

    // The capture: 12 s, each word's sound at its stamp and nowhere else.
    sound::WavAudio wav;
    ASSERT_TRUE(sound::ReadWavFile(sound::ScratchWavPath(SysDir()), &wav).ok());
    // 12 s is six steps of 2000 ms: a word step and a definition step for each of three words. So
    // there are 12 × 22050 samples, and word k is stamped at k × 4 s.
    ASSERT_EQ(wav.samples.size(), 12u * 22050);
    for (size_t k = 0; k < 3; ++k) {
        const size_t stamp = k * 4 * 22050;
        EXPECT_EQ(testing::SoundOnset(wav.samples, stamp, stamp + 1000), stamp) << k;
        // Each tone lasts 0.4 s, which is 8820 samples, so from stamp + 9000 up to the next word's
        // stamp everything must be silent.
        EXPECT_EQ(testing::Rms(wav.samples, stamp + 9000, stamp + 4 * 22050), 0.0) << k;
    }
}

// A definition read aloud outlasts its step (2.5 s at pace 2.0): the next word waits until it has
// been said plus the pause, and the lyrics, the sound and the instant render all follow.
TEST_F(RecordingPassTest, SpokenDefinitionsAreNeverCutAndTheLyricsFollow) {
    std::vector<wordbank::Word> words = testing::SampleWords(3);
    words[1].definition = "";  // nothing to read: the next word comes at the interval
    OpenBank(words);
    pass_->SetSpeakDefinitions(true);
    pass_->Command2_Click();
    RunToEnd(2000);
    // Only the two non-empty definitions are read aloud.
    EXPECT_EQ(spoken_.definitions, (std::vector<std::string>{"n. 苹果", "n. 樱桃"}));
    const int64_t said = ToneSynthesizer::kDefinitionMs;
    // PassStepTimes takes each word's spoken definition length, 0 for none. At 2000 ms steps word
    // 2 comes at 2000 + 2500 + the pause, which the lyrics check below pins at 4900 ([00:04.90]),
    // so the pause is 400. Word 2's empty definition slot follows at 6900, word 3 at 8900 on the
    // plain interval, its definition at 10900, and the end at 13800.
    const std::vector<int64_t> times = PassStepTimes(3, 2000, {said, 0, said});
    EXPECT_EQ(times, (std::vector<int64_t>{0, 2000, 2000 + said + player::kPauseAfterDefinitionMs,
                                           6900, 8900, 10900, 10900 + said + 400}));
    EXPECT_EQ(pass_->lrc().text(), RenderLrcText(AsRecordingWords(words_), 2000, times));
    EXPECT_NE(pass_->lrc().text().find("[00:02.00]n. 苹果\r\n[00:04.90]"), std::string::npos);
    std::string mp3, rendered;
    RenderOptions spoken;
    spoken.speak_definitions = true;
    // The instant render gets the same words, pace and spoken-definition option, and must give
    // byte-identical lyrics.
    ASSERT_TRUE(
        RenderMp3(AsRecordingWords(words_), 2000, &tone_, &mp3, spoken, &rendered).ok());
    EXPECT_EQ(rendered, pass_->lrc().text()) << "the instant render has the same lyrics";

    sound::WavAudio wav;
    ASSERT_TRUE(sound::ReadWavFile(sound::ScratchWavPath(SysDir()), &wav).ok());
    // The capture runs exactly to the last step time, 13800 ms here.
    ASSERT_EQ(wav.samples.size(), FrameAtMs(times.back()));
    for (size_t k = 0; k < 3; ++k) {
        // times holds a word stamp and then its definition stamp for each word, so 2k+1 is word
        // k's reveal and 2k+2 is the next word or the end.
        const size_t reveal = FrameAtMs(times[2 * k + 1]);
        const size_t next = FrameAtMs(times[2 * k + 2]);
        if (words[k].definition.empty()) {
            EXPECT_EQ(testing::Rms(wav.samples, reveal, next), 0.0) << k;
            continue;
        }
        // The whole definition sounds, then the pause is silent until the next word.
        EXPECT_GT(testing::Rms(wav.samples, reveal, reveal + FrameAtMs(said) - 100), 2000.0) << k;
        EXPECT_EQ(testing::Rms(wav.samples, reveal + FrameAtMs(said) + 100, next), 0.0) << k;
    }
}

TEST_F(RecordingPassTest, AtMostAHundredWordsAndTheRangeEndFollowsTheLastOne) {
    std::vector<wordbank::Word> words = testing::SampleWords(130);
    for (auto& w : words) w.serial = 2 * w.serial + 9;  // serials 11, 13, ...
    OpenBank(words);
    pass_->Command2_Click();
    // Only the first 100 words are recorded, so Text2 becomes the 100th serial, 2 × 100 + 9 = 209,
    // and that caption edit marks the range as changed.
    EXPECT_EQ(pass_->record_limit(), 100);
    EXPECT_EQ(view_.slider_max, 100);
    EXPECT_EQ(view_.Caption(Control::Text2), "209");
    EXPECT_TRUE(state_.mRangeChanged);  // the next query ends at the last recorded word
    // Two steps per word, the last definition's step being the one that stops: 100 × 2 = 200.
    EXPECT_EQ(RunToEnd(2000), 200);
    words.resize(100);
    EXPECT_EQ(pass_->lrc().text(), RenderLrcText(AsRecordingWords(words), 2000));
}

TEST_F(RecordingPassTest, TheQuickRenderTakesTheSameWordsAndLeavesTheDisplayedWord) {
    OpenBank(testing::SampleWords(120));
    ASSERT_TRUE(state_.gWordSet.Move(6).ok());  // the learner stepped to word 7
    std::vector<RecordingWord> words;
    // Collecting needs no recorder and cuts the 120-word bank to 100; Text2 then shows serial 100.
    ASSERT_TRUE(CollectRecordingWords(state_, view_, nullptr, &words).ok());
    ASSERT_EQ(words.size(), 100u);
    EXPECT_EQ(words[99].word, words_[99].word);
    EXPECT_EQ(view_.Caption(Control::Text2), "100");
    // Position is zero-based, so 6 is still word 7, where the learner left it.
    EXPECT_EQ(state_.gWordSet.Position(), 6);
    EXPECT_FALSE(recorder_.is_open());

    // A pending range edit puts the first word of the new range on display; the cursor stays
    // with that word, not with the one shown before.
    state_.mRangeChanged = true;
    // Stands in for the window applying the edit: reopening on serials 4 to 6 gives three words,
    // the first being words_[3].
    auto apply_range = [this] {
        ASSERT_TRUE(state_.gWordSet
                        .Open(wordbank::RangeQuery(4, 6),
                              std::make_shared<wordbank::MemoryWordTable>(words_))
                        .ok());
        state_.mWordCount = state_.gWordSet.RecordCount();
        state_.mPosition = 1;
    };
    ASSERT_TRUE(CollectRecordingWords(state_, view_, apply_range, &words).ok());
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].word, words_[3].word);
    EXPECT_EQ(state_.gWordSet.Position(), 0);
    std::string word;
    ASSERT_TRUE(state_.gWordSet.Field(wordbank::kFieldWord, &word).ok());
    EXPECT_EQ(word, words_[3].word);

    OpenBank({});
    // An empty selection is refused with InvalidArgument rather than giving an empty list.
    EXPECT_TRUE(CollectRecordingWords(state_, view_, nullptr, &words).IsInvalidArgument());
}

TEST_F(RecordingPassTest, APendingRangeEditIsAppliedFirst) {
    OpenBank(testing::SampleWords(10));
    state_.mRangeChanged = true;
    // Reopens the set on serials 4 and 5, dolphin and elephant, when the pass applies the pending
    // edit.
    apply_range_ = [this] {
        ASSERT_TRUE(state_.gWordSet
                        .Open(wordbank::RangeQuery(4, 5),
                              std::make_shared<wordbank::MemoryWordTable>(words_))
                        .ok());
        state_.mWordCount = state_.gWordSet.RecordCount();
    };
    pass_->Command2_Click();
    // The edit is applied once, before the words are chosen, so only two are recorded and dolphin
    // is shown first.
    EXPECT_EQ(apply_range_calls_, 1);
    EXPECT_EQ(pass_->record_limit(), 2);
    EXPECT_EQ(view_.Caption(Control::Label5), "dolphin");
    RunToEnd(1000);
    EXPECT_EQ(spoken_.texts, (std::vector<std::string>{"dolphin", "elephant"}));
}

TEST_F(RecordingPassTest, TimerJitterGivesTheSameLyricsAsTheInstantRender) {
    OpenBank(testing::SampleWords(10));
    pass_->Command2_Click();
    // Steps fire up to 40 ms early or 300 ms late, as a busy window's timer may.
    RunToEnd(1500, [](int step) { return step % 3 == 0 ? -40 : (step % 3 == 1 ? 300 : 0); });
    EXPECT_EQ(pass_->lrc().text(), RenderLrcText(AsRecordingWords(words_), 1500));
    // And each word sounds at its step's own sample, not where the late or early tick fell.
    sound::WavAudio wav;
    ASSERT_TRUE(sound::ReadWavFile(sound::ScratchWavPath(SysDir()), &wav).ok());
    for (size_t k = 0; k < 10; ++k) {
        // Step pairs are 2 × 1500 ms apart, so word k belongs at k × 66150 samples; word 3, for
        // example, at 198450, however late or early its tick fired.
        const size_t step = k * 2 * 1500 * 22050 / 1000;
        EXPECT_EQ(testing::SoundOnset(wav.samples, step, step + 1000), step) << k;
        if (k > 0) {
            // The 1000 samples before each word must be silent, so no early tick started a tone
            // ahead of its stamp.
            EXPECT_EQ(testing::Rms(wav.samples, step - 1000, step), 0.0) << k;
        }
    }
}

TEST_F(RecordingPassTest, StopEarlyKeepsWhatWasRecorded) {
    OpenBank(testing::SampleWords(5));
    pass_->Command2_Click();
    for (int step = 1; step <= 3; ++step) {  // definition 1, word 2, definition 2
        clock_.now_ms += 2000;
        pass_->Timer3_Timer();
    }
    // The stop comes 700 ms into definition 2's step: 3 × 2000 + 700 = 6700 ms, or 147735 samples.
    clock_.now_ms += 700;
    pass_->Command1_Click();
    EXPECT_FALSE(pass_->recording());
    // Only the two words shown before the stop appear in the lyrics.
    EXPECT_EQ(pass_->lrc().text(),
              RenderLrcText({{"apple", "n. 苹果"}, {"banana", "n. 香蕉"}}, 2000));
    sound::WavAudio wav;
    ASSERT_TRUE(sound::ReadWavFile(sound::ScratchWavPath(SysDir()), &wav).ok());
    EXPECT_EQ(wav.samples.size(), 6700u * 22050 / 1000);
    // Command3 comes on so the partial capture can be saved.
    EXPECT_TRUE(view_.IsEnabled(Control::Command3));
    // A timer tick that was already queued does nothing after the stop.
    pass_->Timer3_Timer();
    EXPECT_EQ(spoken_.texts.size(), 2u);
}

TEST_F(RecordingPassTest, AWordWithoutDefinitionStillMovesOn) {
    std::vector<wordbank::Word> words = testing::SampleWords(3);
    words[1].definition = "";
    OpenBank(words);
    pass_->Command2_Click();
    // A word with an empty definition still takes its two steps: 3 words give 6 steps, the same as
    // when every word has one.
    EXPECT_EQ(RunToEnd(2000), 6);
    EXPECT_EQ(pass_->lrc().text(), RenderLrcText(AsRecordingWords(words), 2000));
}

TEST_F(RecordingPassTest, ExitWhileRecordingDeletesBothScratchFiles) {
    OpenBank(testing::SampleWords(3));
    testing::WriteBytes(sound::ScratchWavPath(SysDir()), "from an earlier save");
    pass_->Command2_Click();
    EXPECT_FALSE(FileExists(sound::ScratchWavPath(SysDir())));  // the start cleared them
    clock_.now_ms += 2000;
    pass_->Timer3_Timer();
    // A file left at the scratch MP3 path must also go when the recording is discarded.
    testing::WriteBytes(sound::ScratchMp3Path(SysDir()), "left by an encoder");
    sound::DiscardRecording(recorder_, SysDir());
    EXPECT_FALSE(recorder_.is_open());
    EXPECT_FALSE(FileExists(sound::ScratchWavPath(SysDir())));
    EXPECT_FALSE(FileExists(sound::ScratchMp3Path(SysDir())));
}

}  // namespace
}  // namespace lintora::recording

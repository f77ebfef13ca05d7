/*
 * These tests drive StudyPlayer through a Rig that joins a real StudyClock and an in-memory word
 * table to a fake view, recording speech and stepped timers, all sharing one millisecond counter
 * the test advances. Toolbar presses step through the selection. RunUntil fires Timer1 at each due
 * time, logs the word and definition labels, then fires Timer2 once for the clock. The checks
 * cover the play schedule, in which a word appears and its definition follows one interval later,
 * the return to the first word at the end, the reveal-then-move rule of Back and Forward, range
 * reapplication, speed changes during play and the clock text.
 */
#include "player/study_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "player/word_display.h"
#include "player_fakes.h"
#include "wordbank/word_table.h"

namespace lintora::player {
namespace {

using testing::FakeView;
using testing::RecordingSpeech;
using testing::SteppedTimers;
using wordbank::Control;
using wordbank::Word;

constexpr char kWholeBank[] = "select * from wexlohome order by [序号]";

// Even-numbered words have flag "1", so the Check2 box alternates from word to word.
std::vector<Word> Words(int count) {
    std::vector<Word> words;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        words.push_back({i, "w" + n, "ph" + n, "def" + n, i % 2 == 0 ? "1" : "0"});
    }
    return words;
}

// One main window's worth of player: state, view, fakes and a test clock in milliseconds.
struct Rig {
    // Declared first because the fakes and the clock keep a pointer to it or read it. StudyPlayer
    // is declared after state, view, speech, timers and clock because it is built from references
    // to them.
    int64_t now_ms = 0;
    wordbank::StudyState state;
    FakeView view;
    RecordingSpeech speech{&now_ms};
    SteppedTimers timers{&now_ms};
    // The clock's time source reads now_ms, so elapsed time follows the test's steps and not real
    // time.
    StudyClock clock{view, timers,
                     [this] { return StudyClock::TimePoint(std::chrono::milliseconds(now_ms)); }};
    std::string range_query;  // what the range hook rebuilds the selection with
    int help_opened = 0;
    StudyPlayer player{state,  view,
                       speech, timers,
                       clock,  PlayerHooks{[this] { ApplyRange(); }, [this] { ++help_opened; }, {}}};
    std::shared_ptr<wordbank::MemoryWordTable> table;
    struct Tick {
        int64_t at_ms;
        std::string word, definition;
    };
    std::vector<Tick> ticks;

    explicit Rig(std::vector<Word> words)
        : table(std::make_shared<wordbank::MemoryWordTable>(std::move(words))) {
        // This is the idle clock text; it must be set before the first Select so idle views
        // compare equal.
        view.captions[Control::Label4] = "00:00:00";
        Select(kWholeBank);
    }

    // The state a bank switch or an applied range leaves: first word shown, definition hidden.
    void Select(const std::string& query) {
        // Leaves mPosition at 1 while the recordset's own position is 0, as ExpectIdleOnFirstWord
        // checks.
        EXPECT_TRUE(state.gWordSet.Open(query, table).ok()) << query;
        state.mWordCount = state.gWordSet.RecordCount();
        state.mPosition = 1;
        view.SetSliderMinimum(1);
        view.SetSliderMaximum(state.mWordCount);
        view.SetSliderValue(1);
        (void)state.gWordSet.MoveFirst();
        ShowFirstWord(state, view);
    }
    void ApplyRange() { Select(range_query); }

    void Press(int button) { player.Toolbar1_ButtonClick(button); }

    // Runs the stepped timers until `end_ms`, logging every playback tick.
    void RunUntil(int64_t end_ms) {
        // Each pass moves the time to the next due tick, restarts the countdown with Fired and
        // then runs the handler, so a speed change made inside the handler applies one step later.
        // For example, an interval of 2000 started at 0 with an end of 5000 ticks at 2000 and
        // 4000, then stops at 5000.
        while (timers.step_running && timers.interval_ms > 0 &&
               timers.last_start_ms + timers.interval_ms <= end_ms) {
            now_ms = timers.last_start_ms + timers.interval_ms;
            timers.Fired();
            player.Timer1_Timer();
            ticks.push_back({now_ms, view.Caption(Control::Label5), view.Caption(Control::Label7)});
        }
        now_ms = end_ms;
        // Timer2 runs once, at the end, which is enough because the clock reads elapsed time from
        // its source.
        if (timers.clock_running) player.Timer2_Timer();
    }
};

// This is the state both a stop and the end of the selection must leave. Check2 is clear because
// word 1's flag is "0", and Tool2 is the one control enabled only while playing.
void ExpectIdleOnFirstWord(const Rig& rig) {
    const FakeView& v = rig.view;
    EXPECT_EQ(v.Caption(Control::Label5), "w1");
    EXPECT_EQ(v.Caption(Control::Label6), "ph1");
    EXPECT_EQ(v.Caption(Control::Label8), "[");
    EXPECT_EQ(v.Caption(Control::Label9), "]");
    EXPECT_EQ(v.Caption(Control::Label7), "");
    EXPECT_EQ(v.Caption(Control::Label4), "00:00:00");
    EXPECT_FALSE(v.IsChecked(Control::Check2));  // word 1 is not marked
    EXPECT_EQ(rig.state.mPosition, 1);
    EXPECT_EQ(rig.state.gWordSet.Position(), 0);
    EXPECT_EQ(v.slider_min, 1);
    EXPECT_EQ(v.slider_max, rig.state.mWordCount);
    EXPECT_EQ(v.slider_value, 1);
    for (Control c : {Control::Tool1, Control::Tool4, Control::Tool5, Control::Text1,
                      Control::Text2, Control::Check1}) {
        EXPECT_TRUE(v.IsEnabled(c)) << static_cast<int>(c);
    }
    EXPECT_FALSE(v.IsEnabled(Control::Tool2));
    EXPECT_FALSE(rig.timers.step_running);
    EXPECT_FALSE(rig.timers.clock_running);
}

TEST(StudyPlayerTest, PlayFromMiddleFollowsTheTwoStepScheduleAndReturnsToFirstWord) {
    Rig rig(Words(5));
    // Each press alternately reveals the definition and moves on, so four presses land on w3.
    for (int i = 0; i < 4; ++i) rig.Press(kButtonForward);  // to word 3, its definition shown
    ASSERT_EQ(rig.state.mPosition, 3);
    rig.speech.calls.clear();

    rig.now_ms = 10'000;
    rig.Press(kButtonPlay);
    EXPECT_EQ(rig.view.Caption(Control::Label5), "w3");
    EXPECT_EQ(rig.view.Caption(Control::Label7), "")
        << "play shows the word with its definition hidden";
    for (Control c : {Control::Tool1, Control::Tool4, Control::Tool5, Control::Text1,
                      Control::Text2, Control::Check1}) {
        EXPECT_FALSE(rig.view.IsEnabled(c)) << static_cast<int>(c);
    }
    EXPECT_TRUE(rig.view.IsEnabled(Control::Tool2));
    EXPECT_TRUE(rig.timers.step_running);
    EXPECT_TRUE(rig.timers.clock_running);

    rig.RunUntil(10'000 + 30'000);
    // Word q is shown 2(q-p)I after the start and revealed one interval later; the tick at
    // (2(N-p)+2)I returns to the first word.
    const std::vector<std::tuple<int64_t, std::string, std::string>> expected = {
        {12'000, "w3", "def3"}, {14'000, "w4", ""},     {16'000, "w4", "def4"},
        {18'000, "w5", ""},     {20'000, "w5", "def5"}, {22'000, "w1", ""}};
    ASSERT_EQ(rig.ticks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rig.ticks[i].at_ms, std::get<0>(expected[i])) << i;
        EXPECT_EQ(rig.ticks[i].word, std::get<1>(expected[i])) << i;
        EXPECT_EQ(rig.ticks[i].definition, std::get<2>(expected[i])) << i;
    }
    std::vector<std::pair<int64_t, std::string>> spoken;
    for (const auto& call : rig.speech.calls) {
        spoken.push_back({call.at_ms, call.text});
        // Every call carries the same flags value.
        EXPECT_EQ(call.flags, 144);
    }
    // The advance past the last word speaks the then empty word label: no sound.
    EXPECT_EQ(spoken, (std::vector<std::pair<int64_t, std::string>>{
                          {10'000, "w3"}, {14'000, "w4"}, {18'000, "w5"}, {22'000, ""}}));
    ExpectIdleOnFirstWord(rig);
}

TEST(StudyPlayerTest, EndOfSelectionResetsEveryControlLikeStopWhileIdle) {
    Rig played(Words(2));
    played.Press(kButtonPlay);
    played.RunUntil(100'000);
    // The ticks come at 2000 (def1), 4000 (w2), 6000 (def2) and 8000 (back to w1).
    ASSERT_EQ(played.ticks.size(), 4u);
    ExpectIdleOnFirstWord(played);

    // Stop while idle, from the second word with its definition shown.
    Rig stopped(Words(2));
    for (int i = 0; i < 3; ++i) stopped.Press(kButtonForward);
    ASSERT_EQ(stopped.state.mPosition, 2);
    stopped.speech.calls.clear();
    stopped.Press(kButtonStop);
    EXPECT_TRUE(stopped.speech.calls.empty()) << "stop speaks nothing";
    ExpectIdleOnFirstWord(stopped);
    // Stopping and playing through must leave views that are equal in every field.
    EXPECT_TRUE(stopped.view == played.view);
}

TEST(StudyPlayerTest, OneWordSelection) {
    Rig rig(Words(1));
    rig.Press(kButtonPlay);
    rig.RunUntil(2'000);
    EXPECT_EQ(rig.view.Caption(Control::Label7), "def1");
    rig.RunUntil(4'000);
    // The empty text is the advance past the only word, at 4000.
    EXPECT_EQ(rig.speech.Texts(), (std::vector<std::string>{"w1", ""}));
    ExpectIdleOnFirstWord(rig);
}

TEST(StudyPlayerTest, PlayWithEmptySelectionChangesNothing) {
    Rig rig(Words(3));
    rig.range_query = "select * from wexlohome where [序号] between 7 and 9 order by [序号]";
    rig.state.mRangeChanged = true;
    // Play first reapplies the edited range, clearing mRangeChanged, and leaves a count of 0.
    // After that, Play, Back and Forward must touch no control, timer or speech.
    rig.Press(kButtonPlay);  // applies the range, which matches no word
    EXPECT_FALSE(rig.state.mRangeChanged);
    EXPECT_EQ(rig.state.mWordCount, 0);
    const FakeView before = rig.view;
    for (int button : {kButtonPlay, kButtonBack, kButtonForward}) rig.Press(button);
    EXPECT_TRUE(rig.view == before);
    EXPECT_FALSE(rig.timers.step_running);
    EXPECT_FALSE(rig.timers.clock_running);
    EXPECT_TRUE(rig.speech.calls.empty());
}

TEST(StudyPlayerTest, PlayAfterRangeEditStartsFromFirstWordOfNewRange) {
    Rig rig(Words(6));
    rig.Press(kButtonForward);
    rig.Press(kButtonForward);  // on w2
    rig.range_query = "select * from wexlohome where [序号] between 4 and 5 order by [序号]";
    rig.state.mRangeChanged = true;
    rig.speech.calls.clear();
    rig.Press(kButtonPlay);
    // Play starts at the first word of the new range, not at w2, where the view stood.
    EXPECT_EQ(rig.speech.Texts(), (std::vector<std::string>{"w4"}));
    rig.RunUntil(8'000);
    // The ticks come at 2000 (def4), 4000 (w5), 6000 (def5) and 8000 (back to w4, speaking the
    // empty label).
    EXPECT_EQ(rig.speech.Texts(), (std::vector<std::string>{"w4", "w5", ""}));
    EXPECT_EQ(rig.view.Caption(Control::Label5), "w4");
}

TEST(StudyPlayerTest, EmptyDefinitionTakesExactlyOneRevealStep) {
    std::vector<Word> words = Words(3);
    words[1].definition = "";
    {
        Rig rig(words);
        rig.Press(kButtonPlay);
        rig.RunUntil(12'000);
        // w2's empty definition still costs a reveal step: w1 is spoken at 0, w2 at 4000 and w3 at
        // 8000.
        EXPECT_EQ(rig.speech.Texts(), (std::vector<std::string>{"w1", "w2", "w3", ""}));
        EXPECT_EQ(rig.speech.calls[2].at_ms, 8'000) << "w2 stays for exactly two intervals";
        ExpectIdleOnFirstWord(rig);
    }
    for (int button : {kButtonForward, kButtonBack}) {
        Rig rig(words);
        if (button == kButtonBack) {
            for (int i = 0; i < 5; ++i) rig.Press(kButtonForward);  // w3, definition shown
            ASSERT_EQ(rig.state.mPosition, 3);
        }
        rig.Press(button);  // reveal
        rig.Press(button);  // move onto w2
        ASSERT_EQ(rig.view.Caption(Control::Label5), "w2");
        rig.Press(button);  // reveal the empty definition
        rig.Press(button);  // and move past it
        // Forward ends on w3; Back, starting from w3 revealed, ends on w1.
        EXPECT_EQ(rig.state.mPosition, button == kButtonForward ? 3 : 1);
    }
}

TEST(StudyPlayerTest, WordPutOnScreenByAnotherRuleStartsHidden) {
    Rig rig(Words(3));
    rig.Press(kButtonForward);
    ASSERT_EQ(rig.view.Caption(Control::Label7), "def1");
    // The same word is shown again with its definition hidden, so the next Forward is a reveal and
    // mPosition stays at 1.
    rig.Select(kWholeBank);  // the bank is opened again: same word, definition emptied
    rig.Press(kButtonForward);
    EXPECT_EQ(rig.state.mPosition, 1);
    EXPECT_EQ(rig.view.Caption(Control::Label7), "def1") << "the first press reveals again";
}

// Back and forward, starting from a fresh selection (w1 shown, definition hidden) of three words.
TEST(StudyPlayerTest, BackAndForwardTable) {
    const int F = kButtonForward, B = kButtonBack;
    struct Case {
        const char* name;
        std::vector<int> before;  // presses that set the scene
        bool edit_range;          // range boxes edited just before the last press
        int last;
        int position;
        const char* word;
        const char* definition;
        std::vector<std::string> spoken_by_last;
    };
    const std::vector<Case> cases = {
        {"back on first word reveals silently", {}, false, B, 1, "w1", "def1", {}},
        {"back on first word, revealed, re-speaks", {B}, false, B, 1, "w1", "def1", {"w1"}},
        {"forward reveals silently", {}, false, F, 1, "w1", "def1", {}},
        {"forward after reveal moves", {F}, false, F, 2, "w2", "", {"w2"}},
        {"forward on last word, revealed, re-speaks",
         {F, F, F, F, F},
         false,
         F,
         3,
         "w3",
         "def3",
         {"w3"}},
        {"back from the middle", {F, F, F}, false, B, 1, "w1", "", {"w1"}},
        {"forward after range edit", {F, F}, true, F, 1, "w2", "def2", {"w2"}},
        {"back after range edit", {F, F}, true, B, 1, "w2", "def2", {"w2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(Words(3));
        // This range is applied only where edit_range is set. The first press after the edit then
        // lands on w2, the first word of the new range, revealed, at position 1 of the new
        // selection.
        rig.range_query = "select * from wexlohome where [序号] between 2 and 3 order by [序号]";
        for (int button : c.before) rig.Press(button);
        if (c.edit_range) rig.state.mRangeChanged = true;
        rig.speech.calls.clear();
        rig.Press(c.last);
        EXPECT_EQ(rig.state.mPosition, c.position);
        // The slider must track the position after every press.
        EXPECT_EQ(rig.view.slider_value, c.position);
        EXPECT_EQ(rig.view.Caption(Control::Label5), c.word);
        EXPECT_EQ(rig.view.Caption(Control::Label7), c.definition);
        EXPECT_EQ(rig.speech.Texts(), c.spoken_by_last);
        EXPECT_FALSE(rig.state.mRangeChanged);
        EXPECT_FALSE(rig.timers.step_running);
    }
}

TEST(StudyPlayerTest, WordDisplayShowsBracketsAndFlagOnlyFromTheRecord) {
    std::vector<Word> words = Words(3);
    words[1].phonetic = "";
    Rig rig(words);
    rig.Press(kButtonForward);
    rig.Press(kButtonForward);
    EXPECT_EQ(rig.view.Caption(Control::Label5), "w2");
    // w2 has no phonetic, so both bracket labels are emptied with it. Its flag "1" ticks Check2.
    EXPECT_EQ(rig.view.Caption(Control::Label8), "");
    EXPECT_EQ(rig.view.Caption(Control::Label9), "");
    EXPECT_TRUE(rig.view.IsChecked(Control::Check2));
    rig.Press(kButtonForward);
    rig.Press(kButtonForward);
    // w3 brings the brackets back, and its flag "0" clears the box.
    EXPECT_EQ(rig.view.Caption(Control::Label8), "[");
    EXPECT_FALSE(rig.view.IsChecked(Control::Check2));
}

TEST(WordDisplayTest, FlagThatIsNoNumberLeavesTheNewWordBoxAsItWas) {
    // Spaces are trimmed and "2.5" keeps its integer part. Empty text, "yes" and "40000" give no
    // number.
    EXPECT_EQ(FlagNumber("1"), 1);
    EXPECT_EQ(FlagNumber(" 0 "), 0);
    EXPECT_EQ(FlagNumber("2.5"), 2);
    EXPECT_EQ(FlagNumber(""), std::nullopt);
    EXPECT_EQ(FlagNumber("yes"), std::nullopt);
    EXPECT_EQ(FlagNumber("40000"), std::nullopt);
    for (const bool ticked : {false, true}) {
        std::vector<Word> words = Words(1);
        words[0].flag = "";
        Rig rig(words);
        rig.view.SetChecked(Control::Check2, ticked);
        ShowFirstWord(rig.state, rig.view);
        // An empty flag leaves Check2 ticked or clear, whichever it was before.
        EXPECT_EQ(rig.view.IsChecked(Control::Check2), ticked);
        EXPECT_EQ(rig.view.Caption(Control::Label5), "w1");
    }
}

TEST(StudyPlayerTest, HelpOpensThePageAndUnknownButtonsDoNothing) {
    Rig rig(Words(2));
    const FakeView before = rig.view;
    // None of these indices is a button the player handles, so nothing changes and help is not
    // opened.
    for (int index : {0, 3, 6, 7, 9}) rig.Press(index);
    EXPECT_TRUE(rig.view == before);
    EXPECT_EQ(rig.help_opened, 0);
    rig.Press(kButtonHelp);
    EXPECT_EQ(rig.help_opened, 1);
    EXPECT_TRUE(rig.view == before);
    EXPECT_TRUE(rig.speech.calls.empty());
}

TEST(StudyPlayerTest, SpeedChangeWhilePlayingOnlyChangesLaterSteps) {
    Rig rig(Words(5));
    rig.view.on_caption = [&](Control c) {
        if (c == Control::Combo1) rig.player.Combo1_Change();
    };
    rig.Press(kButtonPlay);
    rig.RunUntil(2'500);
    // The step due at 4000 keeps its time; the steps after it come every second.
    rig.player.Combo1_Click("1.0");
    rig.RunUntil(6'000);
    std::vector<int64_t> times;
    for (const auto& tick : rig.ticks) times.push_back(tick.at_ms);
    EXPECT_EQ(times, (std::vector<int64_t>{2'000, 4'000, 5'000, 6'000}));
}

TEST(StudyPlayerTest, ClockShowsMinutesAndSecondsWhileRunning) {
    Rig rig(Words(100));
    rig.now_ms = 1'000'000;
    rig.Press(kButtonPlay);
    EXPECT_EQ(rig.view.Caption(Control::Label4), "00:00.00");
    rig.RunUntil(1'000'000 + 65'400);
    // 65.4 s shows as 01:05.00: the fraction is dropped and the hundredths stay zero.
    EXPECT_EQ(rig.view.Caption(Control::Label4), "01:05.00");
    rig.Press(kButtonStop);
    // Stop restores the idle text, whose format differs from the running one.
    EXPECT_EQ(rig.view.Caption(Control::Label4), "00:00:00");
    EXPECT_FALSE(rig.timers.clock_running);
}

TEST(StudyClockTest, ClockTextDropsHours) {
    // Whole seconds are taken modulo 3600, so 3661 shows as 01:01.00. A negative count shows zero.
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {0, "00:00.00"},    {65, "01:05.00"},   {3599, "59:59.00"},
        {3600, "00:00.00"}, {3661, "01:01.00"}, {-5, "00:00.00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ClockText(seconds), text) << seconds;
}

}  // namespace
}  // namespace lintora::player

/*
 * These tests cover the speed box on the player's window. LeadingNumber reads a number from the
 * start of a text. StudyPlayer applies the box's rules through Combo1_Click when a value is picked
 * and Combo1_Change when the text is edited. The shown text and the step interval handed to the
 * stepped timers are checked together, with both the fake view and the player reporting the
 * result.
 */
#include "player/speed_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "player/study_clock.h"
#include "player/study_player.h"
#include "player_fakes.h"

namespace lintora::player {
namespace {

using testing::FakeView;
using testing::RecordingSpeech;
using testing::SteppedTimers;
using wordbank::Control;

TEST(SpeedBoxTest, LeadingNumberReadsOnlyTheNumberAtTheStart) {
    // Parsing skips leading spaces and takes the longest numeric prefix. "2e" keeps 2 because its
    // exponent has no digits, and "1,5" stops at the comma. Overflow gives infinity and underflow
    // gives 0. Text with no number also gives 0.
    const std::vector<std::pair<std::string, double>> cases = {
        {"2.0", 2.0},         {"  1.5x", 1.5}, {"", 0.0},    {"abc", 0.0},
        {".5", 0.5},          {"-3", -3.0},    {"+2", 2.0},  {"1e3", 1000.0},
        {"2e", 2.0},          {"4.", 4.0},     {"1,5", 1.0}, {"-", 0.0},
        {"1e999", 1.0 / 0.0}, {"1e-999", 0.0}};
    for (const auto& [text, value] : cases) EXPECT_EQ(LeadingNumber(text), value) << text;
}

// Each row starts with the speed "3.0" picked from the list (interval 3000).
TEST(SpeedBoxTest, ComboRulesTable) {
    struct Case {
        bool picked;  // picked from the list, or typed
        const char* text;
        const char* shown;
        int32_t interval;
    };
    // Typed values of 0, above 4, empty or not numeric reset the box to "2.0" and 2000. A negative
    // value keeps its text but leaves the interval at 3000. Tiny positive values keep their text
    // but yield 0: 0.0005 s is half a millisecond. "2.50" is rewritten as "2.5", and " 1.5s" as
    // "1.5".
    const std::vector<Case> cases = {
        {true, "1.5", "1.5", 1500},     {true, "1.0", "1.0", 1000},
        {false, "5", "2.0", 2000},      {false, "4", "4", 4000},
        {false, "", "2.0", 2000},       {false, "2.25", "2.25", 2250},
        {false, "-1", "-1", 3000},      {false, "0.0001", "0.0001", 0},
        {false, "2.50", "2.5", 2500},   {false, "abc", "2.0", 2000},
        {false, "0", "2.0", 2000},      {false, "4.0001", "2.0", 2000},
        {false, "0.0005", "0.0005", 0}, {false, " 1.5s", "1.5", 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int64_t now_ms = 0;
        wordbank::StudyState state;
        FakeView view;
        RecordingSpeech speech(&now_ms);
        SteppedTimers timers(&now_ms);
        StudyClock clock(view, timers);
        StudyPlayer player(state, view, speech, timers, clock, {});
        // The box reports every change of its text, also those the rules make.
        view.on_caption = [&](wordbank::Control c) {
            // Because the hook fires on every SetCaption, text rewritten by the rules passes
            // through Combo1_Change again.
            if (c == wordbank::Control::Combo1) player.Combo1_Change();
        };
        // Starting from 3000 rather than the 2000 default shows whether rejected input resets the
        // interval or keeps it.
        player.Combo1_Click("3.0");
        ASSERT_EQ(timers.interval_ms, 3000);
        if (c.picked) {
            player.Combo1_Click(c.text);
        } else {
            view.SetCaption(Control::Combo1, c.text);
        }
        EXPECT_EQ(view.Caption(Control::Combo1), c.shown);
        EXPECT_EQ(timers.interval_ms, c.interval);
        EXPECT_EQ(player.step_interval(), c.interval);
    }
}

}  // namespace
}  // namespace lintora::player

// The scheduler against values of the open-spaced-repetition reference implementations with
// their default FSRS-6 weights, desired retention 0.9, no learning steps and no fuzz.

#include "review/fsrs_scheduler.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace lintora::review {
namespace {

constexpr Grade A = Grade::kAgain, H = Grade::kHard, G = Grade::kGood, E = Grade::kEasy;

struct Step {
    Grade grade;
    int64_t elapsed_days;  // since the previous review
    double stability;
    double difficulty;
    int32_t interval_days;
};

struct Sequence {
    std::string name;
    std::vector<Step> steps;
};

const std::vector<Sequence>& Sequences() {
    static const std::vector<Sequence> sequences = {
        {"first_again", {{A, 0, 0.212, 6.4133, 1}}},
        {"first_hard", {{H, 0, 1.2931, 5.112170705601056, 1}}},
        {"first_good", {{G, 0, 2.3065, 2.118103970459016, 2}}},
        {"first_easy", {{E, 0, 8.2956, 1.0, 8}}},
        {"good_on_each_due_day",
         {{G, 0, 2.3065, 2.118103970459016, 2},
          {G, 2, 10.964332335820698, 2.111214235785395, 11},
          {G, 11, 46.28021728755693, 2.1043313908464483, 46},
          {G, 46, 162.86220163874916, 2.0974554287524403, 163},
          {G, 163, 497.4471936002745, 2.0905863426205262, 497},
          {G, 497, 1345.52877754259, 2.083724125574744, 1346},
          {G, 1346, 3292.2795956995105, 2.0768687707460076, 3292}}},
        {"two_lapses",
         {{G, 0, 2.3065, 2.118103970459016, 2},
          {G, 2, 10.964332335820698, 2.111214235785395, 11},
          {G, 11, 46.28021728755693, 2.1043313908464483, 46},
          {A, 46, 2.9325804541638116, 7.389975788014609, 3},
          {G, 3, 7.778225744797728, 7.377814181523433, 8},
          {A, 8, 1.195568214774612, 9.123333721627157, 1},
          {H, 1, 1.81504438005436, 9.403256441064373, 2},
          {G, 2, 3.3292001318548676, 9.389081553920146, 3}}},
        // The memory-state example of the reference library: a lapse, a second look the same
        // day, then reviews after 1, 3, 8 and 21 days end at S 53.62691, D 6.3574867.
        {"same_day_then_spaced",
         {{A, 0, 0.212, 6.4133, 1},
          {G, 0, 0.24668918777567272, 6.402115069296838, 1},
          {G, 1, 2.021477251638192, 6.3909413235243795, 2},
          {G, 3, 7.863698841006282, 6.379778751497693, 8},
          {G, 8, 21.917713153152434, 6.368627342043034, 22},
          {G, 21, 53.626902917141365, 6.357487083997829, 54}}},
        {"easy_until_the_maximum",
         {{E, 0, 8.2956, 1.0, 8},
          {E, 8, 65.62422616189994, 1.0, 66},
          {E, 66, 396.7750233497581, 1.0, 397},
          {E, 397, 1874.9169554074524, 1.0, 1875},
          {E, 1875, 7265.432894791257, 1.0, 7265},
          {E, 7265, 23932.922499822544, 1.0, 23933},
          {E, 23933, 68949.18220077343, 1.0, 36500},
          {E, 36500, 135806.9865065576, 1.0, 36500}}},
        {"late_and_early",
         {{G, 0, 2.3065, 2.118103970459016, 2},
          {H, 20, 20.636497266922277, 4.752858488532557, 21},
          {E, 2, 31.18477050593668, 2.984736681491411, 31}}},
    };
    return sequences;
}

class SchedulerSequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(SchedulerSequence, MatchesTheReferenceStepByStep) {
    const FsrsScheduler scheduler;
    std::optional<MemoryState> memory;
    int index = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("review " + std::to_string(++index) + ", " +
                     std::string(GradeName(step.grade)));
        const Schedule next = scheduler.Next(memory, step.elapsed_days, step.grade);
        EXPECT_NEAR(next.memory.stability, step.stability, 1e-9 * step.stability);
        EXPECT_NEAR(next.memory.difficulty, step.difficulty, 1e-9);
        EXPECT_EQ(next.interval_days, step.interval_days);
        memory = next.memory;
    }
}

INSTANTIATE_TEST_SUITE_P(Reference, SchedulerSequence, ::testing::ValuesIn(Sequences()),
                         [](const auto& info) { return info.param.name; });

TEST(FsrsScheduler, IntervalsFollowTheDesiredRetention) {
    // The reference libraries' table for stability 1 at retention 0.1 .. 1.0 (with the
    // maximum lifted so the lowest retentions are not cut off); 3116769 is the
    // double-precision value, the single-precision library prints 3116766.
    const int32_t expected[] = {3116769, 34793, 2508, 387, 90, 27, 9, 3, 1, 1};
    for (int i = 1; i <= 10; ++i) {
        const FsrsScheduler scheduler(FsrsScheduler::kDefaultWeights, i / 10.0, 1 << 30);
        EXPECT_EQ(scheduler.IntervalFor(1.0), expected[i - 1]) << "retention 0." << i;
    }
    EXPECT_EQ(FsrsScheduler().IntervalFor(1e9), FsrsScheduler::kMaximumIntervalDays);
    EXPECT_EQ(FsrsScheduler().IntervalFor(0.001), 1);
}

TEST(FsrsScheduler, RetrievabilityIsNinetyPercentAfterStabilityDays) {
    const FsrsScheduler scheduler;
    EXPECT_DOUBLE_EQ(scheduler.Retrievability(10.0, 0), 1.0);
    EXPECT_NEAR(scheduler.Retrievability(10.0, 10), 0.9, 1e-12);
    EXPECT_LT(scheduler.Retrievability(10.0, 30), 0.9);
}

// What the review dialog's buttons promise: a better grade never waits less.  Where the model
// gives two grades the same days, the better one waits a day more, up to the maximum; the
// memory states stay the model's.
TEST(FsrsScheduler, EachGradeWaitsLongerThanTheOneBelow) {
    const FsrsScheduler scheduler;
    struct Case {
        const char* name;
        std::optional<MemoryState> memory;
        int64_t elapsed_days;
        std::array<int32_t, 4> days;
    };
    const Case cases[] = {
        // The model gives 1, 1, 2, 8.
        {"new word", std::nullopt, 0, {1, 2, 3, 8}},
        // 1, 1, 2, 3: a first lapse reviewed the next day.
        {"after a lapse", MemoryState{0.212, 6.4133}, 1, {1, 2, 3, 4}},
        // 1, 2, 2, 3: a second lapse reviewed the next day.
        {"after two lapses", MemoryState{1.195568214774612, 9.123333721627157}, 1, {1, 2, 3, 4}},
        // Rising already: kept as they are.
        {"well known", MemoryState{46.28021728755693, 2.1043313908464483}, 46, {3, 116, 163, 265}},
        {"at the maximum", MemoryState{68949.18220077343, 1.0}, 36500,
         {0, FsrsScheduler::kMaximumIntervalDays, FsrsScheduler::kMaximumIntervalDays,
          FsrsScheduler::kMaximumIntervalDays}},
    };
    for (const Case& c : cases) {
        const auto plans = scheduler.NextForEachGrade(c.memory, c.elapsed_days);
        for (size_t i = 0; i < plans.size(); ++i) {
            const auto grade = static_cast<Grade>(i + 1);
            const Schedule model = scheduler.Next(c.memory, c.elapsed_days, grade);
            EXPECT_DOUBLE_EQ(plans[i].memory.stability, model.memory.stability) << c.name;
            EXPECT_DOUBLE_EQ(plans[i].memory.difficulty, model.memory.difficulty) << c.name;
            if (c.days[i] != 0) {
                EXPECT_EQ(plans[i].interval_days, c.days[i]) << c.name << " " << i;
            }
        }
    }
}

TEST(FsrsScheduler, GradeNamesRoundTrip) {
    for (Grade g : {A, H, G, E}) EXPECT_EQ(GradeFromName(GradeName(g)), g);
    EXPECT_EQ(GradeFromName("Good"), std::nullopt);
    EXPECT_EQ(GradeFromName(""), std::nullopt);
}

}  // namespace
}  // namespace lintora::review

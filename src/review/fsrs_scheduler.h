#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lintora::review {

// The learner's answer to one review.
enum class Grade { kAgain = 1, kHard = 2, kGood = 3, kEasy = 4 };

// "again", "hard", "good", "easy"; nullopt for any other text.
std::optional<Grade> GradeFromName(std::string_view name);
std::string_view GradeName(Grade grade);

// What the model knows about one word: stability is the number of days after which the chance
// of recalling it has fallen to 90%; difficulty runs from 1 (easy) to 10 (hard).
struct MemoryState {
    double stability = 0;
    double difficulty = 0;
};

// The outcome of one review: the new memory state and the days until the next review.
struct Schedule {
    MemoryState memory;
    int32_t interval_days = 0;
};

// The FSRS-6 model of memory, with whole-day intervals: no learning steps within a day, no
// random spread of intervals, so the same grades at the same days always give the same plan.
class FsrsScheduler {
public:
    using Weights = std::array<double, 21>;
    // The published default weights of FSRS-6.
    static constexpr Weights kDefaultWeights = {
        0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
        1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    static constexpr double kDesiredRetention = 0.9;
    static constexpr int32_t kMaximumIntervalDays = 36500;

    explicit FsrsScheduler(const Weights& weights = kDefaultWeights,
                           double desired_retention = kDesiredRetention,
                           int32_t maximum_interval_days = kMaximumIntervalDays);

    // The plan after a review.  `memory` is empty for a word's first review; `elapsed_days` is
    // the number of whole days since the previous review (0 for a second review on one day).
    Schedule Next(const std::optional<MemoryState>& memory, int64_t elapsed_days,
                  Grade grade) const;
    // The plan after each grade, "again" first, with intervals made strictly rising so that a
    // better answer never waits less: where a grade's interval is not longer than the one
    // before it, it becomes one day more (the maximum interval caps the rise).
    std::array<Schedule, 4> NextForEachGrade(const std::optional<MemoryState>& memory,
                                             int64_t elapsed_days) const;

    // The chance of recalling a word `elapsed_days` after its last review.
    double Retrievability(double stability, int64_t elapsed_days) const;
    // Whole days until the chance of recall has fallen to the desired retention; 1 at least,
    // the maximum interval at most.
    int32_t IntervalFor(double stability) const;

private:
    double InitialStability(Grade grade) const;
    double InitialDifficulty(Grade grade) const;
    double NextDifficulty(double difficulty, Grade grade) const;
    double SameDayStability(double stability, Grade grade) const;
    double RecallStability(const MemoryState& memory, double retrievability, Grade grade) const;
    double ForgetStability(const MemoryState& memory, double retrievability) const;

    Weights w_;
    double desired_retention_;
    int32_t maximum_interval_days_;
    double decay_;
    double factor_;
};

}  // namespace lintora::review

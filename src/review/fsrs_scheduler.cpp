/*
 * Turns a word's memory state and a grade into its next memory state and a whole-day interval.
 * Next picks one of three stability paths. A first review takes its values from the weights. A
 * review under a day after the last one takes a same-day adjustment. Any later review takes the
 * recall or forget formula, driven by the retrievability at the elapsed days; difficulty moves
 * through NextDifficulty in both of the last two cases. IntervalFor turns the new stability into
 * days, and NextForEachGrade runs Next once per grade and forces the intervals to rise.
 */
#include "review/fsrs_scheduler.h"

#include <algorithm>
#include <cmath>

namespace lintora::review {
namespace {

constexpr double kMinStability = 0.001;
constexpr double kMinDifficulty = 1.0;
constexpr double kMaxDifficulty = 10.0;

// Indexed by grade minus one, so the order must follow the Grade values 1 to 4: "hard" sits at
// index 1 and maps back to Grade 2.
constexpr std::array<std::string_view, 4> kGradeNames = {"again", "hard", "good", "easy"};

double ClampStability(double s) { return std::max(s, kMinStability); }
double ClampDifficulty(double d) { return std::clamp(d, kMinDifficulty, kMaxDifficulty); }
double G(Grade grade) { return static_cast<double>(static_cast<int>(grade)); }

}  // namespace

std::optional<Grade> GradeFromName(std::string_view name) {
    for (size_t i = 0; i < kGradeNames.size(); ++i) {
        if (kGradeNames[i] == name) return static_cast<Grade>(i + 1);
    }
    return std::nullopt;
}

// Expects a grade from 1 to 4, as the enum defines them.
std::string_view GradeName(Grade grade) { return kGradeNames[static_cast<int>(grade) - 1]; }

// factor_ reads decay_, which works because members are initialised in declaration order and
// decay_ is declared before factor_.
FsrsScheduler::FsrsScheduler(const Weights& weights, double desired_retention,
                             int32_t maximum_interval_days)
    : w_(weights),
      desired_retention_(desired_retention),
      maximum_interval_days_(maximum_interval_days),
      decay_(-weights[20]),
      // Chosen so that the recall chance after `stability` days is exactly 90%.
      factor_(std::pow(0.9, 1.0 / decay_) - 1.0) {}

// Negative elapsed days count as zero, which gives a chance of 1. With t equal to stability the
// base becomes 0.9 to the power 1/decay, so the result is exactly 0.9.
double FsrsScheduler::Retrievability(double stability, int64_t elapsed_days) const {
    const double t = static_cast<double>(std::max<int64_t>(elapsed_days, 0));
    return std::pow(1.0 + factor_ * t / stability, decay_);
}

// With the default desired retention of 0.9 the bracket equals factor_, so days equals stability.
// A stability of 3.4 gives 3 days, 2.5 gives 2, and anything under 0.5 is lifted to 1.
int32_t FsrsScheduler::IntervalFor(double stability) const {
    const double days =
        stability / factor_ * (std::pow(desired_retention_, 1.0 / decay_) - 1.0);
    // Halves go to the even neighbour, as the published implementations round.
    const double rounded = std::nearbyint(days);
    return static_cast<int32_t>(
        std::clamp(rounded, 1.0, static_cast<double>(maximum_interval_days_)));
}

double FsrsScheduler::InitialStability(Grade grade) const {
    return ClampStability(w_[static_cast<int>(grade) - 1]);
}

// Unclamped. A first "again" gives exactly w_[4] because its exponent is zero, and each better
// grade subtracts more. Next clamps it for a first review, while NextDifficulty uses the raw
// "easy" value as its anchor.
double FsrsScheduler::InitialDifficulty(Grade grade) const {
    return w_[4] - std::exp(w_[5] * (G(grade) - 1.0)) + 1.0;
}

// A "good" grade makes delta zero, so only the pull toward the anchor moves the difficulty. With a
// positive w_[6], "again" and "hard" raise it and "easy" lowers it.
double FsrsScheduler::NextDifficulty(double difficulty, Grade grade) const {
    const double delta = -w_[6] * (G(grade) - 3.0);
    // Steps shrink as the difficulty nears 10, so it never jumps past the top.
    const double damped = difficulty + delta * (10.0 - difficulty) / 9.0;
    // A little pull back towards the difficulty of a first "easy".
    const double reverted = w_[7] * InitialDifficulty(Grade::kEasy) + (1.0 - w_[7]) * damped;
    return ClampDifficulty(reverted);
}

// For "good" and "easy" the factor is floored at 1, so a same-day success never lowers stability.
// "Again" and "hard" may lower it, down to kMinStability.
double FsrsScheduler::SameDayStability(double stability, Grade grade) const {
    double increase = std::exp(w_[17] * (G(grade) - 3.0 + w_[18])) * std::pow(stability, -w_[19]);
    if (grade == Grade::kGood || grade == Grade::kEasy) increase = std::max(increase, 1.0);
    return ClampStability(stability * increase);
}

// The growth term is larger for lower difficulty and for lower retrievability r, so a word
// recalled when nearly forgotten gains most. hard_penalty and easy_bonus scale only the growth,
// not the base stability.
double FsrsScheduler::RecallStability(const MemoryState& m, double r, Grade grade) const {
    const double hard_penalty = grade == Grade::kHard ? w_[15] : 1.0;
    const double easy_bonus = grade == Grade::kEasy ? w_[16] : 1.0;
    return m.stability * (1.0 + std::exp(w_[8]) * (11.0 - m.difficulty) *
                                    std::pow(m.stability, -w_[9]) *
                                    (std::exp((1.0 - r) * w_[10]) - 1.0) * hard_penalty *
                                    easy_bonus);
}

double FsrsScheduler::ForgetStability(const MemoryState& m, double r) const {
    const double long_term = w_[11] * std::pow(m.difficulty, -w_[12]) *
                             (std::pow(m.stability + 1.0, w_[13]) - 1.0) *
                             std::exp((1.0 - r) * w_[14]);
    // A lapse never leaves a word more stable than it was.
    const double short_term = m.stability / std::exp(w_[17] * w_[18]);
    return std::min(long_term, short_term);
}

// A first review ignores elapsed_days. Later reviews with elapsed_days below 1, negative values
// included, take the same-day path.
Schedule FsrsScheduler::Next(const std::optional<MemoryState>& memory, int64_t elapsed_days,
                             Grade grade) const {
    Schedule next;
    if (!memory) {
        next.memory = {InitialStability(grade), ClampDifficulty(InitialDifficulty(grade))};
    } else {
        if (elapsed_days < 1) {
            next.memory.stability = SameDayStability(memory->stability, grade);
        } else {
            const double r = Retrievability(memory->stability, elapsed_days);
            next.memory.stability = ClampStability(grade == Grade::kAgain
                                                       ? ForgetStability(*memory, r)
                                                       : RecallStability(*memory, r, grade));
        }
        next.memory.difficulty = NextDifficulty(memory->difficulty, grade);
    }
    next.interval_days = IntervalFor(next.memory.stability);
    return next;
}

// Every grade's schedule is computed from the same input, and only interval_days is adjusted; the
// memory states stay as Next gave them. Trace: raw intervals 1, 1, 3, 3 become 1, 2, 3, 4. At the
// maximum interval the cap can leave two grades equal.
std::array<Schedule, 4> FsrsScheduler::NextForEachGrade(const std::optional<MemoryState>& memory,
                                                        int64_t elapsed_days) const {
    std::array<Schedule, 4> plans;
    for (size_t i = 0; i < plans.size(); ++i) {
        plans[i] = Next(memory, elapsed_days, static_cast<Grade>(i + 1));
        if (i > 0 && plans[i].interval_days <= plans[i - 1].interval_days) {
            plans[i].interval_days =
                std::min(plans[i - 1].interval_days + 1, maximum_interval_days_);
        }
    }
    return plans;
}

}  // namespace lintora::review

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lintora::player {

// The speed box: seconds between two steps of playback and of recording.
inline constexpr std::string_view kDefaultSpeedText = "2.0";
inline constexpr int32_t kDefaultStepIntervalMs = 2000;
inline constexpr std::string_view kSpeedChoices[] = {"1.0", "1.5", "2.0", "2.5",
                                                     "3.0", "3.5", "4.0"};

// The number a text begins with: leading blanks skipped, "." as decimal point, reading stops at
// the first character that does not belong to the number; 0 when there is none.
double LeadingNumber(std::string_view text);

// The step interval for a speed text: its value times 1000, rounded half to even.  No value
// for a negative speed (the intervals then stay as they were).  0 means the timers stop firing.
std::optional<int32_t> StepIntervalFor(std::string_view speed_text);

// What the box shows after the learner edits it: the value as the shortest decimal text, and
// "2.0" for a value above 4 or a text of exactly "0".
std::string NormalizeSpeedText(std::string_view text);

}  // namespace lintora::player

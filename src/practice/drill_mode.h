#pragma once

#include <optional>
#include <string_view>

namespace lintora::practice {

// The drills: 听写 (hear the word, type it), 拼写 (see the meaning, type the word), 选择 (see
// and hear the word, pick its meaning) and its reverse (see a meaning, pick the word).
enum class DrillMode { kDictation, kSpelling, kChoice, kReverseChoice };

// "dictation", "spelling", "choice", "reverse-choice": the command line's names and the grade
// log's.
std::string_view DrillModeName(DrillMode mode);
std::optional<DrillMode> DrillModeNamed(std::string_view name);
// "听写", "拼写", "选择", "反向选择".
std::string_view DrillModeTitle(DrillMode mode);

inline bool IsChoiceMode(DrillMode mode) {
    return mode == DrillMode::kChoice || mode == DrillMode::kReverseChoice;
}
// Whether the word may be heard before it is answered: hearing it gives nothing away only when
// it is the question (dictation) or already shown (choice).
inline bool IsHeardBeforeAnswer(DrillMode mode) {
    return mode == DrillMode::kDictation || mode == DrillMode::kChoice;
}

}  // namespace lintora::practice

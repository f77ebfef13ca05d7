/*
 * Maps each DrillMode to its command-line name and its title through one table.
 */
#include "practice/drill_mode.h"

#include <array>
#include <utility>

namespace lintora::practice {
namespace {

struct ModeNames {
    DrillMode mode;
    std::string_view name;
    std::string_view title;
};
// The table is indexed by the enum's value, so its rows must stay in enum order.
constexpr std::array<ModeNames, 4> kModes = {{
    {DrillMode::kDictation, "dictation", "听写"},
    {DrillMode::kSpelling, "spelling", "拼写"},
    {DrillMode::kChoice, "choice", "选择"},
    {DrillMode::kReverseChoice, "reverse-choice", "反向选择"},
}};

}  // namespace

std::string_view DrillModeName(DrillMode mode) {
    return kModes[static_cast<size_t>(mode)].name;
}

std::string_view DrillModeTitle(DrillMode mode) {
    return kModes[static_cast<size_t>(mode)].title;
}

// An exact, case-sensitive match; an unknown name gives nullopt.
std::optional<DrillMode> DrillModeNamed(std::string_view name) {
    for (const auto& m : kModes) {
        if (m.name == name) return m.mode;
    }
    return std::nullopt;
}

}  // namespace lintora::practice

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "speech/speech_engine.h"

namespace lintora::speech {

// How fast words are read, independent of the step pace.  Normal is the start-up speed.
enum class SpeechRate { kSlow, kNormal, kFast };

struct SpeechRateInfo {
    SpeechRate rate;
    std::string_view name;     // on the command line
    std::string_view caption;  // in the window's menu
    int32_t words_per_minute;
};

inline constexpr SpeechRateInfo kSpeechRates[] = {
    {SpeechRate::kSlow, "slow", "慢", 90},
    {SpeechRate::kNormal, "normal", "正常", kStartSpeed},
    {SpeechRate::kFast, "fast", "快", 160},
};

inline constexpr int32_t WordsPerMinute(SpeechRate rate) {
    for (const SpeechRateInfo& info : kSpeechRates) {
        if (info.rate == rate) return info.words_per_minute;
    }
    return kStartSpeed;
}

inline std::optional<SpeechRate> SpeechRateNamed(std::string_view name) {
    for (const SpeechRateInfo& info : kSpeechRates) {
        if (info.name == name) return info.rate;
    }
    return std::nullopt;
}

}  // namespace lintora::speech

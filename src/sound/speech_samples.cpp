#include "sound/speech_samples.h"

#include <cstdlib>

namespace lintora::sound {
namespace {

// About -54 dBFS: below anything a listener hears in a spoken word.
constexpr int kSilenceLevel = 64;

}  // namespace

std::span<const int16_t> SkipLeadingSilence(std::span<const int16_t> speech) {
    size_t first = 0;
    while (first < speech.size() && std::abs(static_cast<int>(speech[first])) < kSilenceLevel) {
        ++first;
    }
    return speech.subspan(first);
}

}  // namespace lintora::sound

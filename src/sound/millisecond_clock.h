#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace lintora::sound {

// A monotonic clock in milliseconds.  The recorder and the recording pass read time only
// through one, so tests can drive a whole pass without waiting.
using MillisecondClock = std::function<int64_t()>;

inline MillisecondClock SteadyMillisecondClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

}  // namespace lintora::sound

#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lintora::speech {

// Mono 16-bit samples at `from_rate` Hz converted to `to_rate` Hz (libsoxr, high quality).
// The same samples when the rates agree; empty when the conversion fails.
std::vector<int16_t> Resample(std::span<const int16_t> samples, int from_rate, int to_rate);

}  // namespace lintora::speech

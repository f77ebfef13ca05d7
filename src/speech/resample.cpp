/*
 * Converts mono 16-bit samples in one libsoxr call. Equal rates or empty input give a copy, and a
 * non-positive rate gives nothing. The output buffer is sized from the rate ratio plus a margin
 * and trimmed to what was produced.
 */
#include "speech/resample.h"

#include <soxr.h>

#include <cmath>

namespace lintora::speech {

std::vector<int16_t> Resample(std::span<const int16_t> samples, int from_rate, int to_rate) {
    if (from_rate == to_rate || samples.empty()) {
        return std::vector<int16_t>(samples.begin(), samples.end());
    }
    if (from_rate <= 0 || to_rate <= 0) return {};
    // For example 1000 samples from 16000 to 22050 Hz: ceil(1378.125) is 1379, plus 16 gives 1395.
    const size_t capacity =
        static_cast<size_t>(std::ceil(static_cast<double>(samples.size()) * to_rate / from_rate)) +
        16;
    std::vector<int16_t> out(capacity);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    size_t produced = 0;
    const soxr_error_t error =
        soxr_oneshot(from_rate, to_rate, 1, samples.data(), samples.size(), nullptr, out.data(),
                     out.size(), &produced, &io, &quality, nullptr);
    // On any error the result is empty, not partial.
    if (error != nullptr) return {};
    out.resize(produced);
    return out;
}

}  // namespace lintora::speech

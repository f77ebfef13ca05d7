/*
 * Parses and normalizes the text of the speed box. LeadingNumber finds the numeric prefix by hand
 * and passes just that span, without its sign, to std::from_chars. StepIntervalFor turns the value
 * into milliseconds, and NormalizeSpeedText turns it into the text shown back in the box.
 */
#include "player/speed_box.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace lintora::player {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

size_t SkipDigits(std::string_view text, size_t i) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

}  // namespace

double LeadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t start = i;
    i = SkipDigits(text, i);
    size_t mantissa_digits = i - start;
    if (i < text.size() && text[i] == '.') {
        const size_t after_point = SkipDigits(text, i + 1);
        mantissa_digits += after_point - (i + 1);
        i = after_point;
    }
    // A sign or point with no digits, such as "-." or "abc", yields 0.
    if (mantissa_digits == 0) return 0.0;
    bool negative_exponent = false;
    // An exponent counts only when digits follow it ("2e" reads as 2).
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negative_exponent = text[j] == '-';
            ++j;
        }
        const size_t exponent_end = SkipDigits(text, j);
        if (exponent_end > j) i = exponent_end;
    }
    double value = 0.0;
    const char* first = text.data() + start;
    const char* last = text.data() + i;
    if (*first == '+') ++first;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars leaves the value untouched when it is out of range: a huge exponent such as 1e999
    // becomes infinity, a tiny one such as 1e-999 becomes 0, and the sign is applied afterwards.
    if (result.ec == std::errc::result_out_of_range) {
        value = negative_exponent ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

std::optional<int32_t> StepIntervalFor(std::string_view speed_text) {
    const double value = LeadingNumber(speed_text);
    if (value < 0) return std::nullopt;
    // For example, "1.5" gives 1500 and "0" gives 0.
    const double milliseconds = std::nearbyint(value * 1000.0);  // default mode: half to even
    // Written as a negated comparison, this rejects infinity from an out-of-range exponent and any
    // interval above the int32 maximum.
    if (!(milliseconds <= std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(milliseconds);
}

std::string NormalizeSpeedText(std::string_view text) {
    double value = LeadingNumber(text);
    if (value == 0.0) value = 0.0;  // no "-0"
    // Values above 4, infinity included, fall back to the default.
    if (value > 4.0) return std::string(kDefaultSpeedText);
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string shortest =
        result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
    // Any zero value, whether typed as "0" or "-0" or as text with no number, shows the default.
    if (shortest == "0") return std::string(kDefaultSpeedText);
    return shortest;
}

}  // namespace lintora::player

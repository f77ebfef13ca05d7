/*
 * Reads the range boxes' text in two ways. The lenient way takes the number the text starts with,
 * for the boxes' correction rules. The strict way takes the whole text as a 16-bit integer, for
 * building the range. The correction rules replace a zero or out-of-range value with 1 or the word
 * count, and otherwise keep the typed text unchanged. ReadRange tells an incomplete or reversed
 * range apart from a range whose boxes hold no usable number.
 */
#include "wordbank/range_rules.h"

#include <cmath>
#include <cstdlib>

namespace lintora::wordbank {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Collects the number at the start of `text` into plain "[-]digits[.digits][e[-]digits]" form,
// skipping blanks anywhere inside it, the way the range boxes have always read their text.
std::string LeadingNumberText(std::string_view text) {
    // Examples: " 1 2.5x" gives "12.5", "+7" gives "7" because a plus sign is dropped, and "abc"
    // or "." give an empty result.
    std::string out;
    size_t i = 0;
    auto skip_blanks = [&] {
        while (i < text.size() && IsBlank(text[i])) ++i;
    };
    skip_blanks();
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') out += '-';
        ++i;
        skip_blanks();
    }
    bool digits = false;
    auto take_digits = [&] {
        for (;;) {
            skip_blanks();
            if (i >= text.size() || !IsDigit(text[i])) break;
            out += text[i++];
            digits = true;
        }
    };
    take_digits();
    if (i < text.size() && text[i] == '.') {
        out += '.';
        ++i;
        take_digits();
    }
    // An exponent is taken only after at least one digit, and only when a digit follows the 'e'
    // and its optional sign. So "3e5" stays "3e5", while "3e" and "3e-" give "3". Blanks are not
    // skipped inside the exponent.
    if (digits && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t mark = i;
        std::string exponent = "e";
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) exponent += text[i++];
        if (i < text.size() && IsDigit(text[i])) {
            while (i < text.size() && IsDigit(text[i])) exponent += text[i++];
            out += exponent;
        } else {
            i = mark;
        }
    }
    return digits ? out : std::string();
}

}  // namespace

double LeadingValue(std::string_view text) {
    const std::string number = LeadingNumberText(text);
    // Text with no leading number has an empty normalized form, which reads as 0.
    return number.empty() ? 0.0 : std::strtod(number.c_str(), nullptr);
}

std::optional<int16_t> IntegerValue(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    const std::string number(text.substr(first, last - first));
    // Only plain decimal notation counts: strtod alone would also take "inf", "nan" and hex.
    if (number.empty() || number.find_first_not_of("0123456789+-.eE") != std::string::npos) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double parsed = std::strtod(number.c_str(), &end);
    // strtod must consume every character. So "1-2" or "1e" are rejected even though they pass the
    // character filter.
    if (end != number.c_str() + number.size()) return std::nullopt;
    // Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    const double value = std::nearbyint(parsed);  // the default rounding: half to even
    // Written as a negated test, this also rejects the infinity that strtod returns for an
    // overflowing "1e999".
    if (!(value >= -32768.0 && value <= 32767.0)) return std::nullopt;
    return static_cast<int16_t>(value);
}

std::string CorrectRangeStart(std::string_view text, int32_t range_end) {
    if (text.empty()) return std::string();
    const double value = LeadingValue(text);
    // With range_end 500, the texts "0", "abc", "500" and "600" all become "1", while "499" or "
    // 42x" are kept exactly as typed.
    if (value == 0 || value >= range_end) return "1";
    return std::string(text);
}

std::string CorrectRangeEnd(std::string_view text, int32_t range_end) {
    if (text.empty()) return std::string();
    const double value = LeadingValue(text);
    // With range_end 500, "600" and "abc" become "500", while "500" is kept.
    if (value == 0 || value > range_end) return std::to_string(range_end);
    return std::string(text);
}

std::optional<RangeBounds> ReadRange(std::string_view start_text, std::string_view end_text) {
    if (start_text.empty() || end_text.empty()) return std::nullopt;
    const auto start = IntegerValue(start_text);
    const auto end = IntegerValue(end_text);
    // A box without a 16-bit number gives bounds with valid false rather than nothing. This is
    // checked before the order of the bounds, so "x" and "5" is not a range error.
    if (!start || !end) return RangeBounds{};
    if (*end < *start) return std::nullopt;
    return RangeBounds{true, *start, *end};
}

}  // namespace lintora::wordbank

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lintora::wordbank {

// The number a range box's text begins with: blanks are skipped, reading stops at the first
// character that cannot continue the number, and text that does not begin with one reads as 0.
double LeadingValue(std::string_view text);

// The whole text as a 16-bit integer, a half rounding to the even neighbour.  Nothing when the
// text is not a number or its value lies outside -32768..32767.
std::optional<int16_t> IntegerValue(std::string_view text);

// What a range box holds after its change rule ran on `text`; `range_end` is the bank's word
// count.  The start box falls back to "1" for 0 and for any value at or above the word count;
// the end box falls back to the word count for 0 and for any value above it.  Empty text stays
// empty (the learner may be retyping).
std::string CorrectRangeStart(std::string_view text, int32_t range_end);
std::string CorrectRangeEnd(std::string_view text, int32_t range_end);

// The start and end of an applicable range, or nothing when a box is empty or the end lies below
// the start.  A box that does not hold a 16-bit number gives a range without bounds (`valid`
// false): no query can be built from it, but it is no range error either.
struct RangeBounds {
    bool valid = false;
    int16_t start = 0;
    int16_t end = 0;
};
std::optional<RangeBounds> ReadRange(std::string_view start_text, std::string_view end_text);

}  // namespace lintora::wordbank

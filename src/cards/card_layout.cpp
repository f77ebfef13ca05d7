/*
 * Lays a definition out character by character into at most kMaxDefinitionLines lines and builds
 * card file names from serials. LayoutDefinition works line by line. Each pass measures the
 * longest run that fits before the wrap limit with the caller's `advance`, then chooses where this
 * line ends and where the next begins, using the `starts` table. It then trims trailing spaces
 * and, on the last line, makes room for "…" when text is left over. It only returns positions; the
 * caller draws the characters.
 */
#include "cards/card_layout.h"

#include <string>

namespace lintora::cards {

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

bool IsClosingPunctuation(char32_t c) {
    static constexpr std::u32string_view kClosing = U"，。、；：？！）】》」』〕〉”’…,.;:?!)]}";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool IsLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == U'\u2028' || c == U'\u2029';
}

}  // namespace

DefinitionLines LayoutDefinition(std::u32string_view text,
                                 const std::function<double(char32_t)>& advance,
                                 const std::vector<LineStart>& starts, const CardLayout& layout) {
    DefinitionLines out;
    const double left = layout.definition_x, right = layout.wrap_limit;
    const size_t n = text.size();
    // Positions past the end of `starts` count as allowed line starts.
    auto start_at = [&](size_t i) { return i < starts.size() ? starts[i] : LineStart::kAllowed; };
    size_t begin = 0;
    double y = layout.definition_y;
    for (int line = 0; line < kMaxDefinitionLines && begin < n; ++line) {
        // The longest run from `begin` that fits, ended at the last place a line may begin.
        double x = left;
        // `end` is where this line's drawn text stops, `last_break` the latest allowed start seen
        // so far, and `next` where the following line begins.
        size_t end = begin, last_break = begin, next = begin;
        bool forced = false;
        for (size_t i = begin; i < n; ++i) {
            if (i > begin && start_at(i) == LineStart::kMandatory) {
                forced = true;
                next = i;
                break;
            }
            if (i > begin && start_at(i) != LineStart::kNo) last_break = i;
            if (IsLineBreak(text[i])) continue;
            const double width = advance(text[i]);
            // The first character of a line is taken even when it alone passes the limit, and a
            // space may hang past it.
            if (x + width > right && !IsSpace(text[i]) && i > begin) break;
            x += width;
            end = i + 1;
        }
        // A mandatory start ends the line there; `end` already stops before it.
        if (forced) {
        } else if (end >= n) {
            next = n;
        } else if (last_break > begin) {
            // Back up to the last allowed start and drop what fitted after it. Example: "apple
            // banana" with only "apple ban" fitting ends the line at "banana".
            end = next = last_break;
        } else {
            // One word longer than a line: cut inside it, but never right before punctuation
            // that closes (it would begin the next line).
            while (end > begin + 1 && IsClosingPunctuation(text[end])) --end;
            next = end;
        }
        while (end > begin && (IsSpace(text[end - 1]) || IsLineBreak(text[end - 1]))) --end;
        // What is left beyond the last line is cut: "…" follows the last character that fits
        // with it.
        size_t rest = next;
        while (rest < n && (IsSpace(text[rest]) || IsLineBreak(text[rest]))) ++rest;
        const bool last = line + 1 == kMaxDefinitionLines;
        // Only the last line, and only when non-space text remains after it, gets the ellipsis.
        if (last && rest < n) {
            const double ellipsis = advance(U'…');
            auto width_to = [&](size_t stop) {
                double w = left;
                for (size_t i = begin; i < stop; ++i) w += IsLineBreak(text[i]) ? 0 : advance(text[i]);
                return w;
            };
            while (end > begin && width_to(end) + ellipsis > right) --end;
            while (end > begin && IsSpace(text[end - 1])) --end;
            out.cut = true;
            out.ellipsis_x = width_to(end);
            out.ellipsis_y = y;
        }
        double pen = left;
        for (size_t i = begin; i < end; ++i) {
            if (IsLineBreak(text[i])) continue;
            out.placed.push_back({i, pen, y});
            pen += advance(text[i]);
        }
        begin = next;
        y += layout.line_step;
    }
    return out;
}

std::string CardFileName(std::string_view serial) {
    // Example: serial "7" gives "00007", whose last four characters make "0007.jpg"; "12345" gives
    // "2345.jpg".
    const std::string padded = "0000" + std::string(serial);
    return padded.substr(padded.size() - 4) + ".jpg";
}

}  // namespace lintora::cards

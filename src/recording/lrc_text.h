#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora::recording {

// The four fixed header lines every lyrics text starts with.
inline constexpr std::string_view kLrcHeaderLines[] = {"[ti:LintoraDeck]", "[ar:LintoraStudy]",
                                                       "[by:Orvane]", "[offset:500]"};
inline constexpr std::string_view kCrLf = "\r\n";

// Whole seconds of an elapsed time in milliseconds, as the clock label shows them: cut to the
// second, except that a step firing up to kEarlyStepToleranceMs early (timers may) still
// carries the second it was meant for.
inline constexpr int64_t kEarlyStepToleranceMs = 50;
int64_t WholeSeconds(int64_t elapsed_ms);

// The lyrics time stamp of a step that comes `elapsed_ms` after the start: "mm:ss.hh" in
// hundredths (cut, not rounded), the minutes written in full past 59 ("61:20.50").
std::string StampText(int64_t elapsed_ms);

// A word or definition as a lyrics line shows it: line breaks and tabs become spaces (CR LF is
// one), so that every line keeps its stamp, and a text that begins with "[" gets a space in
// front, so that no player takes "[00:59.00]" or "[ti:…]" in it for a stamp or a tag.
std::string LyricText(std::string_view text);

// The lyrics text collected while recording (the window's mLrcText), held as UTF-8.  Lines are
// separated by CR LF; there is no line end after the last line until the file is written.
class LrcText {
  public:
    // Replaces the text by the header and the first word's line.
    void Begin(std::string_view clock_text, std::string_view first_word);
    // Appends CR LF, "[", the clock text, "]" and LyricText(text).
    void Append(std::string_view clock_text, std::string_view text);

    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }

  private:
    std::string text_;
};

enum class LrcEncoding { kGbk, kUtf8 };

// The bytes of a lyrics file: the text and one CR LF, in the given encoding, no byte-order
// mark.  In GBK a character the code page cannot hold becomes '?'.
std::string LrcFileBytes(std::string_view lrc_text, LrcEncoding encoding = LrcEncoding::kGbk);

// Creates or overwrites `path` with LrcFileBytes.  The old file stays intact when writing fails.
Status WriteLrcFile(const std::string& path, std::string_view lrc_text,
                    LrcEncoding encoding = LrcEncoding::kGbk);

}  // namespace lintora::recording

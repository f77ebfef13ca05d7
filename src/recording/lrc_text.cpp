/*
 * Formats the lyrics text of a recording: time stamps from milliseconds, each word or definition
 * reduced to one safe line, and LrcText collecting the header and stamped lines. LrcFileBytes and
 * WriteLrcFile turn that text into file bytes ending in CR LF, converted to GBK when asked.
 */
#include "recording/lrc_text.h"

#include <cstdio>

#include "common/file_replace.h"
#include "common/text_encoding.h"

namespace lintora::recording {

int64_t WholeSeconds(int64_t elapsed_ms) {
    if (elapsed_ms < 0) return 0;
    // Example: 2950 ms gives (2950 + 50) / 1000 = 3, while 2949 ms gives 2.
    return (elapsed_ms + kEarlyStepToleranceMs) / 1000;
}

std::string StampText(int64_t elapsed_ms) {
    // Unlike the clock label, the minutes go on past 59: a long recording's lines keep rising.
    // A stamp is the step's own time, so it needs no tolerance for a timer firing early.
    const int64_t hundredths = elapsed_ms < 0 ? 0 : elapsed_ms / 10;
    char text[32];
    // Example: 3,680,504 ms is 368,050 hundredths, written "61:20.50"; 32 bytes hold any int64
    // stamp.
    std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld",
                  static_cast<long long>(hundredths / 6000),
                  static_cast<long long>(hundredths / 100 % 60),
                  static_cast<long long>(hundredths % 100));
    return text;
}

std::string LyricText(std::string_view text) {
    std::string line;
    line.reserve(text.size() + 1);
    if (!text.empty() && text.front() == '[') line += ' ';
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Skipping the CR of a CR LF pair leaves the LF to become the single space; a lone CR or
        // LF each becomes one space.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        line += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
    }
    return line;
}

void LrcText::Begin(std::string_view clock_text, std::string_view first_word) {
    // Clearing first lets Begin restart a text that was already collected.
    text_.clear();
    for (std::string_view line : kLrcHeaderLines) {
        text_ += line;
        text_ += kCrLf;
    }
    text_ += '[';
    text_ += clock_text;
    text_ += ']';
    text_ += LyricText(first_word);
}

void LrcText::Append(std::string_view clock_text, std::string_view text) {
    text_ += kCrLf;
    text_ += '[';
    text_ += clock_text;
    text_ += ']';
    text_ += LyricText(text);
}

std::string LrcFileBytes(std::string_view lrc_text, LrcEncoding encoding) {
    std::string text(lrc_text);
    text += kCrLf;
    return encoding == LrcEncoding::kGbk ? Utf8ToGbk(text) : text;
}

Status WriteLrcFile(const std::string& path, std::string_view lrc_text, LrcEncoding encoding) {
    return ReplaceFile(path, LrcFileBytes(lrc_text, encoding));
}

}  // namespace lintora::recording

/*
 * Converts UTF-8 text into UTF-16 code units, and UTF-16 code units into little-endian bytes.
 * Utf8ToUtf16 walks the input one sequence at a time: ContinuationCount sizes each sequence from
 * its lead byte, the continuation bytes and the decoded code point are checked, and the result is
 * emitted as one unit or a surrogate pair. Utf16LeBytes then writes each unit as two bytes.
 */
#include "jet/writer_text.h"

#include <cstdint>

namespace lintora::jet::writer {

namespace {

// Number of continuation bytes announced by a lead byte, or -1 when it is not a lead byte.
int ContinuationCount(uint8_t lead) {
    if (lead < 0x80) return 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, and leads
    // above 0xF4 would go past U+10FFFF; bare continuation bytes 0x80 to 0xBF also fall through to
    // -1.
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return -1;
}

}  // namespace

Status Utf8ToUtf16(std::string_view utf8, std::u16string* out) {
    out->clear();
    out->reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const uint8_t lead = static_cast<uint8_t>(utf8[i]);
        const int extra = ContinuationCount(lead);
        if (extra < 0) {
            return Status::InvalidArgument("malformed UTF-8 at byte " + std::to_string(i));
        }
        // A sequence occupies bytes i through i+extra, so it is cut short when i+extra reaches the
        // end: with 5 bytes, a three-byte lead at index 3 gives 3+2 = 5, which fails.
        if (i + static_cast<size_t>(extra) >= utf8.size() && extra > 0) {
            return Status::InvalidArgument("truncated UTF-8 at byte " + std::to_string(i));
        }
        // The lead contributes 6-extra payload bits: the mask is 0x1F for a two-byte lead, 0x0F
        // for a three-byte lead and 0x07 for a four-byte lead.
        uint32_t cp = extra == 0 ? lead : (lead & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            const uint8_t c = static_cast<uint8_t>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) {
                return Status::InvalidArgument("malformed UTF-8 at byte " + std::to_string(i));
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Two-byte overlongs are already rejected by the lead ranges, so only the longer forms
        // need this check; E0 80 80, for example, decodes to 0, which is below 0x800.
        const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return Status::InvalidArgument("malformed UTF-8 at byte " + std::to_string(i));
        }
        if (cp == 0) {
            return Status::InvalidArgument("NUL character at byte " + std::to_string(i));
        }
        // Example: U+1F600 minus 0x10000 is 0xF600, which gives 0xD800+0x3D = 0xD83D and
        // 0xDC00+0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out->push_back(static_cast<char16_t>(cp));
        }
        i += 1 + extra;
    }
    return Status::Ok();
}

std::string Utf16LeBytes(std::u16string_view text) {
    std::string out;
    // Each unit gives two bytes, low byte first.
    out.resize(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        out[2 * i] = static_cast<char>(text[i] & 0xFF);
        out[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return out;
}

}  // namespace lintora::jet::writer

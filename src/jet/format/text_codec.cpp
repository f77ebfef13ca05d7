/*
 * Converts Text and Memo values between their stored bytes and UTF-8. Decoding feeds UTF-16 units
 * into Utf16ToUtf8, either reading them two bytes at a time or expanding them from the compressed
 * form. Utf16ToUtf8 pairs surrogates and writes straight into a string sized for the worst case,
 * which is trimmed afterwards. Encoding runs the other way: DecodeUtf8 strictly validates the
 * input into UTF-16 units, then either Compress or plain little-endian output produces the stored
 * bytes. Utf16Length reuses the same validation to count units.
 */
#include "jet/format/text_codec.h"

#include "jet/format/jet_format.h"

namespace lintora::jet {

namespace {

// Writes UTF-8 through a raw pointer into space the caller sized for the worst case (three
// bytes per UTF-16 unit): text decoding is the hot loop of a table scan.
char* PutUtf8(char32_t c, char* out) {
    // The branch picks the shortest form by code point range. For example, U+00E9 gives C3 A9 and
    // U+1F600 gives four bytes.
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Turns a stream of UTF-16 units into UTF-8, pairing surrogates.
class Utf16ToUtf8 {
  public:
    explicit Utf16ToUtf8(char* out) : out_(out) {}

    void Add(char16_t u) {
        // ASCII is written directly only when no high surrogate is pending. Otherwise the pending
        // one must first become U+FFFD, which the slower path does.
        if (u < 0x80 && high_ == 0) {
            *out_++ = static_cast<char>(u);
            return;
        }
        if (u >= 0xDC00 && u <= 0xDFFF && high_ != 0) {
            // For example, D83D DE00 gives ((0x3D) << 10) + 0x200 + 0x10000 = 0x1F600.
            out_ = PutUtf8(0x10000 + ((char32_t{high_} - 0xD800) << 10) + (u - 0xDC00), out_);
            high_ = 0;
            return;
        }
        // Anything but a matching low surrogate ends a pending high one, which becomes U+FFFD
        // before the current unit is handled.
        Flush();
        if (u >= 0xD800 && u <= 0xDBFF) {
            high_ = u;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            // A low surrogate with no high surrogate before it is replaced rather than rejected.
            out_ = PutUtf8(0xFFFD, out_);
        } else {
            out_ = PutUtf8(u, out_);
        }
    }
    // Ends the text; returns one past its last byte.
    char* Finish() {
        Flush();
        return out_;
    }

  private:
    void Flush() {
        if (high_ != 0) out_ = PutUtf8(0xFFFD, out_);
        high_ = 0;
    }

    char* out_;
    // Holds the pending high surrogate, or 0 when none is pending; 0 is never a high surrogate, so
    // it serves as the empty marker.
    char16_t high_ = 0;
};

// Strict decoding: it rejects bad lead bytes, truncated sequences, bad continuation bytes,
// overlong forms, surrogate code points and values above U+10FFFF. On failure, units may already
// hold the units decoded before the bad byte.
bool DecodeUtf8(std::string_view s, std::u16string* units) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // These are the smallest code points each length may encode. For example, C0 80 decodes to
        // 0, but 0 < 0x80, so the overlong form fails.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x10000) {
            // Splits a supplementary code point into a surrogate pair, the inverse of the pairing
            // in Add.
            units->push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units->push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units->push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return true;
}

}  // namespace

Status DecodeText(std::span<const uint8_t> stored, std::string* utf8) {
    const uint8_t* p = stored.data();
    const size_t n = stored.size();
    // At most three UTF-8 bytes per stored byte in either form.
    utf8->resize(3 * n);
    Utf16ToUtf8 sink(utf8->data());
    // Only a value of at least two bytes starting with FF FE is read as compressed; anything else
    // is read as plain UTF-16LE.
    if (n >= 2 && p[0] == kCompressedTextMark[0] && p[1] == kCompressedTextMark[1]) {
        bool one_byte = true;
        size_t i = 2;
        while (i < n) {
            if (p[i] == 0) {
                // A zero byte never yields a character in this form. It only toggles the mode, so
                // U+0000 cannot appear in compressed text.
                one_byte = !one_byte;
                ++i;
            } else if (one_byte) {
                // In one-byte mode, the byte is the low half of a unit whose high half is zero.
                sink.Add(p[i]);
                ++i;
            } else {
                // A lone trailing byte in two-byte mode is dropped, as other readers do.
                if (i + 1 >= n) break;
                sink.Add(static_cast<char16_t>(p[i] | (p[i + 1] << 8)));
                i += 2;
            }
        }
        // Trims the worst-case buffer to what the sink actually wrote.
        utf8->resize(static_cast<size_t>(sink.Finish() - utf8->data()));
        return Status::Ok();
    }
    // The plain form must pair its bytes; on an odd length the output is cleared so no half-filled
    // buffer is left behind.
    if (n % 2 != 0) {
        utf8->clear();
        return Status::Corruption("text value has an odd length (" + std::to_string(n) + " bytes)");
    }
    for (size_t i = 0; i < n; i += 2) sink.Add(static_cast<char16_t>(p[i] | (p[i + 1] << 8)));
    utf8->resize(static_cast<size_t>(sink.Finish() - utf8->data()));
    return Status::Ok();
}

namespace {

// The compressed form, or false when some UTF-16 unit has a zero low byte (in two-byte mode
// that byte would read as a mode switch).  Each switch costs one byte.
bool Compress(const std::u16string& units, std::string* out) {
    out->assign(reinterpret_cast<const char*>(kCompressedTextMark), 2);
    bool one_byte = true;
    for (char16_t u : units) {
        // Any unit with a zero low byte, such as U+0000 or U+0100, would emit a zero byte that
        // decoding reads as a mode switch.
        if ((u & 0xFF) == 0) return false;
        const bool fits_one = u <= 0xFF;
        // A zero byte is emitted only when the width changes, so a run of same-width units shares
        // one switch.
        if (fits_one != one_byte) {
            out->push_back('\0');
            one_byte = fits_one;
        }
        out->push_back(static_cast<char>(u & 0xFF));
        if (!one_byte) out->push_back(static_cast<char>(u >> 8));
    }
    return true;
}

}  // namespace

Status EncodeText(std::string_view utf8, bool allow_compression, std::string* stored) {
    std::u16string units;
    if (!DecodeUtf8(utf8, &units)) return Status::InvalidArgument("text is not valid UTF-8");
    if (allow_compression) {
        std::string compressed;
        // Compression is used only when it is strictly shorter. "Abc" becomes FF FE 41 62 63, 5
        // bytes against 6, and is stored compressed. "Aé" gives 4 bytes against 4 and stays plain.
        if (Compress(units, &compressed) && compressed.size() < units.size() * 2) {
            *stored = std::move(compressed);
            return Status::Ok();
        }
    }
    stored->clear();
    stored->reserve(units.size() * 2);
    for (char16_t u : units) {
        stored->push_back(static_cast<char>(u & 0xFF));
        stored->push_back(static_cast<char>(u >> 8));
    }
    return Status::Ok();
}

Status EncodeTextCompressed(std::string_view utf8, std::string* stored) {
    std::u16string units;
    if (!DecodeUtf8(utf8, &units)) return Status::InvalidArgument("text is not valid UTF-8");
    // On this failure, stored holds whatever prefix Compress wrote before it stopped.
    if (!Compress(units, stored)) return Status::NotSupported("text cannot be compressed");
    return Status::Ok();
}

long Utf16Length(std::string_view utf8) {
    std::u16string units;
    if (!DecodeUtf8(utf8, &units)) return -1;
    return static_cast<long>(units.size());
}

}  // namespace lintora::jet

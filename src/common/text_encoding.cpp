/*
 * Converts text between UTF-8, GBK (read as GB18030) and UTF-16 through iconv, and checks UTF-8.
 * Utf8SequenceLength is the shared UTF-8 validator. IsValidUtf8 walks the input with it, Utf8ToGbk
 * uses it to cut the input into characters converted one by one, and DisplayName uses it to keep
 * valid sequences while replacing bad bytes. For a character plain GBK lacks, Utf8ToGbk first
 * tries TransliterateToGbk and then writes '?'. StrictDecoder owns one iconv descriptor and resets
 * it at each Decode. GbkToUtf8 and Utf16ToUtf8 build a temporary decoder per call, and Utf16ToUtf8
 * counts lines in the valid prefix reported on failure.
 */
#include "common/text_encoding.h"

#include <iconv.h>
#include <locale.h>

#include <cerrno>
#include <cstdint>

namespace lintora {
namespace {

// RAII holder for an iconv descriptor.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure as (iconv_t)-1, so the destructor closes only a descriptor that
    // actually opened.
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not well-formed.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b0 = byte(i);
    // Example: E4 B8 AD matches 0xE0, giving len 3 and cp 0x4, then (0x4<<6)|0x38 = 0x138, then
    // (0x138<<6)|0x2D = 0x4E2D.
    if (b0 < 0x80) return 1;
    size_t len = 0;
    uint32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    // Checked before any continuation byte is read, so a sequence cut off by the end of the input
    // is malformed rather than read past the end.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by len to reject overlong forms: C0 80 decodes to 0, below kMin[2] = 0x80, and gives
    // 0. Values above 0x10FFFF and surrogate code points are refused as well.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// The nearest GBK text of one character GBK cannot hold, or nothing.  glibc transliterates by
// the table of the thread's current locale; the C.UTF-8 locale carries the general one (the C
// locale's knows no accented letters), so it is made current for the one call.
std::optional<std::string> TransliterateToGbk(std::string_view character) {
    // Made once per process and kept. When neither locale spelling exists it stays null, and every
    // call then returns nothing.
    static const locale_t translit_locale = [] {
        locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (loc == static_cast<locale_t>(nullptr)) {
            loc = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
        }
        return loc;
    }();
    if (translit_locale == static_cast<locale_t>(nullptr)) return std::nullopt;
    Converter conv("GBK//TRANSLIT", "UTF-8");
    if (!conv.valid()) return std::nullopt;
    // uselocale changes only this thread's locale, and the previous one is put back right after
    // the single iconv call, before any return.
    const locale_t previous = uselocale(translit_locale);
    // An expansion longer than 32 bytes makes iconv fail with E2BIG, which counts as no
    // transliteration.
    char buf[32];
    char* in = const_cast<char*>(character.data());
    size_t in_left = character.size();
    char* dst = buf;
    size_t out_left = sizeof buf;
    const bool converted = iconv(conv.get(), &in, &in_left, &dst, &out_left) !=
                               static_cast<size_t>(-1) &&
                           in_left == 0;
    uselocale(previous);
    const std::string text(buf, dst);
    // Without a table entry the conversion writes a lone '?'.
    if (!converted || text.empty() || text == "?") return std::nullopt;
    return text;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const size_t len = Utf8SequenceLength(bytes, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string Utf8ToGbk(std::string_view utf8, bool* lossy, std::string* dropped) {
    // Both outputs are reset first, so a reused string or flag reflects only this call.
    if (lossy) *lossy = false;
    if (dropped) dropped->clear();
    Converter conv("GBK", "UTF-8");
    std::string out;
    out.reserve(utf8.size());
    // Convert one character at a time so that an unmappable one becomes a single '?'.
    char buf[8];
    for (size_t i = 0; i < utf8.size();) {
        const size_t len = Utf8SequenceLength(utf8, i);
        // ASCII bytes are copied unchanged without going through iconv.
        if (len == 1) {
            out.push_back(utf8[i]);
            i += 1;
            continue;
        }
        bool mapped = false;
        // A malformed sequence (len 0) skips both conversions and ends as '?'. When the descriptor
        // failed to open, transliteration is still tried.
        if (len > 0 && conv.valid()) {
            char* in = const_cast<char*>(utf8.data() + i);
            size_t in_left = len;
            char* dst = buf;
            size_t out_left = sizeof buf;
            if (iconv(conv.get(), &in, &in_left, &dst, &out_left) != static_cast<size_t>(-1) &&
                in_left == 0) {
                out.append(buf, dst);
                mapped = true;
            } else {
                // Clears any partial state the failed call left, so the next character converts
                // from a clean start.
                iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);  // reset shift state
            }
        }
        if (!mapped && len > 0) {
            if (const auto nearest = TransliterateToGbk(utf8.substr(i, len))) {
                out += *nearest;
                mapped = true;
            }
        }
        if (!mapped) {
            out.push_back('?');
            if (lossy) *lossy = true;
            if (dropped && len > 0) {
                const std::string_view character = utf8.substr(i, len);
                // A character already present in dropped is not appended again, so each one
                // appears once, at its first occurrence.
                if (dropped->find(character) == std::string::npos) dropped->append(character);
            }
        }
        // A malformed byte advances by one, so each bad byte yields its own '?' and the loop
        // always moves on.
        i += len > 0 ? len : 1;
    }
    return out;
}

StrictDecoder::StrictDecoder(const char* from) : cd_(iconv_open("UTF-8", from)) {}

StrictDecoder::~StrictDecoder() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(static_cast<iconv_t>(cd_));
}

std::optional<std::string> StrictDecoder::Decode(std::string_view bytes, size_t* valid_prefix) {
    if (valid_prefix) *valid_prefix = 0;
    const auto cd = static_cast<iconv_t>(cd_);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Clears any state left by an earlier failed Decode on this descriptor.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh start, whatever came before
    // Starts at twice the input plus 4 bytes (3 bytes give 10). On E2BIG the buffer doubles, and
    // dst is recomputed because resize may move the data.
    std::string out(bytes.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t in_left = bytes.size();
    char* dst = out.data();
    size_t out_left = out.size();
    while (in_left > 0) {
        if (iconv(cd, &in, &in_left, &dst, &out_left) == static_cast<size_t>(-1)) {
            // EILSEQ or EINVAL stops the decode. For 10 input bytes with 4 left unconsumed,
            // valid_prefix is 6.
            if (errno != E2BIG) {  // invalid or cut-off sequence
                if (valid_prefix) *valid_prefix = bytes.size() - in_left;
                return std::nullopt;
            }
            const size_t used = static_cast<size_t>(dst - out.data());
            out.resize(out.size() * 2);
            dst = out.data() + used;
            out_left = out.size() - used;
        }
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
    return StrictDecoder(kGbkEncoding).Decode(gbk);
}

std::optional<std::string> Utf16ToUtf8(std::string_view utf16, bool big_endian, int* bad_line) {
    size_t valid = 0;
    std::optional<std::string> text =
        StrictDecoder(big_endian ? "UTF-16BE" : "UTF-16LE").Decode(utf16, &valid);
    if (!text && bad_line) {
        // Lines counted in code units: an LF unit is the byte pair 0A 00 (00 0A big-endian).
        const size_t low = big_endian ? 1 : 0;
        int line = 1;
        for (size_t k = 0; k + 2 <= valid; k += 2) {
            // Example: little-endian 61 00 0A 00 followed by a lone surrogate gives valid 4. The
            // LF unit at k 2 raises line to 2.
            line += utf16[k + low] == '\n' && utf16[k + 1 - low] == 0;
        }
        *bad_line = line;
    }
    return text;
}

std::string DisplayName(std::string_view name_bytes) {
    // Tried in order: valid UTF-8 as it is, then strict GB18030, then per-byte replacement.
    if (IsValidUtf8(name_bytes)) return std::string(name_bytes);
    if (auto decoded = GbkToUtf8(name_bytes)) return *decoded;
    std::string shown;
    for (size_t i = 0; i < name_bytes.size();) {
        const size_t len = Utf8SequenceLength(name_bytes, i);
        if (len == 0) {
            shown += "\xEF\xBF\xBD";  // U+FFFD
            ++i;
        } else {
            shown.append(name_bytes.substr(i, len));
            i += len;
        }
    }
    return shown;
}

}  // namespace lintora

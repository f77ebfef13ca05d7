#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lintora {

// Text files for learners' players and older tools are written in code page 936 (GBK) without a
// byte-order mark.  These helpers are the one place that converts between that and UTF-8.

// UTF-8 to GBK.  A character that GBK cannot hold is written as its nearest GBK text where it
// has one (ï as i, ﬁ as fi), as the system conversion does; one that has none becomes '?'.
// *lossy, when given, tells whether a '?' was written; *dropped receives each character that was
// (once, in order of appearance).  Invalid UTF-8 becomes '?' as well.
std::string Utf8ToGbk(std::string_view utf8, bool* lossy = nullptr, std::string* dropped = nullptr);

// A file or folder name for display: the bytes as they are when they are UTF-8, else read as
// GB18030 (names from archives made on Chinese systems), else with the bad bytes replaced.
std::string DisplayName(std::string_view name_bytes);

// The name iconv knows GBK lists by: GB18030, GBK's superset, as the system conversion reads.
inline constexpr char kGbkEncoding[] = "GB18030";

// A strict conversion to UTF-8 from one encoding (an iconv name), kept open for many texts, so
// that checking a list line by line costs no more than converting it.
class StrictDecoder {
public:
    explicit StrictDecoder(const char* from);
    ~StrictDecoder();
    StrictDecoder(const StrictDecoder&) = delete;
    StrictDecoder& operator=(const StrictDecoder&) = delete;

    // The bytes as UTF-8; nothing when they are not valid in the encoding (a cut-off last
    // character included), and then *valid_prefix (when given) is how many bytes were.
    std::optional<std::string> Decode(std::string_view bytes, size_t* valid_prefix = nullptr);

private:
    void* cd_;
};

// GBK (read as GB18030, its superset) to UTF-8.  Strict: returns nothing for bytes that are not
// valid in that encoding, so callers can tell a GBK file from a damaged one.
std::optional<std::string> GbkToUtf8(std::string_view gbk);

// UTF-16 (without its byte-order mark) to UTF-8.  Strict: returns nothing for a lone surrogate
// or a cut-off last unit, and *bad_line (when given) then receives the 1-based line it is on.
std::optional<std::string> Utf16ToUtf8(std::string_view utf16, bool big_endian,
                                       int* bad_line = nullptr);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view bytes);

}  // namespace lintora

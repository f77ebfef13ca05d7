#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora::jet {

// Text and Memo values are stored either as plain UTF-16LE or, when they start with FF FE, in
// the compressed form: one byte per character (high byte 0) until a 0x00 byte switches to two
// bytes per character, and the next 0x00 switches back.

// Stored bytes to UTF-8.  Fails only on a truncated character (odd trailing byte); unpaired
// surrogates become U+FFFD.
Status DecodeText(std::span<const uint8_t> stored, std::string* utf8);

// UTF-8 to stored bytes.  With allow_compression, uses the compressed form when it is shorter
// than plain UTF-16LE and can represent the text (no UTF-16 unit with a zero low byte).
// Fails on invalid UTF-8.
Status EncodeText(std::string_view utf8, bool allow_compression, std::string* stored);

// UTF-8 to the compressed form even when that is not shorter.  NotSupported when the text
// cannot be written compressed; InvalidArgument on invalid UTF-8.
Status EncodeTextCompressed(std::string_view utf8, std::string* stored);

// Number of UTF-16 units of utf8 (what a Text column's declared size limits), or -1 when the
// text is not valid UTF-8.
long Utf16Length(std::string_view utf8);

}  // namespace lintora::jet

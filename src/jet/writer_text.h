#pragma once

// Text values as the file stores them: UTF-16LE, or the compressed one-byte form for text that
// fits in Latin-1.

#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora::jet::writer {

// Decodes UTF-8 into UTF-16 code units (characters beyond U+FFFF become surrogate pairs).
// Fails on malformed UTF-8 and on U+0000, which stored text cannot carry.
Status Utf8ToUtf16(std::string_view utf8, std::u16string* out);

// Plain form: UTF-16LE, no terminator.
std::string Utf16LeBytes(std::u16string_view text);

// The bytes of a Text value.  When the column allows compression and every character is in
// U+0001..U+00FF, values of 3 or more characters get the FF FE one-byte form (shorter than
// UTF-16 from 3 characters on); everything else is plain.
std::string EncodeTextValue(std::u16string_view text, bool allow_compression);

}  // namespace lintora::jet::writer

#pragma once

// UTF-8 to the UTF-16 the file stores names, memos and (uncompressed) text in.

#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora::jet::writer {

// Decodes UTF-8 into UTF-16 code units (characters beyond U+FFFF become surrogate pairs).
// Fails on malformed UTF-8 and on U+0000, which stored text cannot carry.
Status Utf8ToUtf16(std::string_view utf8, std::u16string* out);

// Plain form: UTF-16LE, no terminator.
std::string Utf16LeBytes(std::u16string_view text);

}  // namespace lintora::jet::writer

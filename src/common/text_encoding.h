#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lintora {

// Text files for learners' players and older tools are written in code page 936 (GBK) without a
// byte-order mark.  These helpers are the one place that converts between that and UTF-8.

// UTF-8 to GBK.  A character that GBK cannot hold becomes '?' (what the legacy code page does);
// *lossy, when given, tells whether that happened.  Invalid UTF-8 is treated the same way.
std::string Utf8ToGbk(std::string_view utf8, bool* lossy = nullptr);

// GBK (read as GB18030, its superset) to UTF-8.  Strict: returns nothing for bytes that are not
// valid in that encoding, so callers can tell a GBK file from a damaged one.
std::optional<std::string> GbkToUtf8(std::string_view gbk);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view bytes);

}  // namespace lintora

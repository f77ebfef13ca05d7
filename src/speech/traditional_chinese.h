#pragma once

#include <string>
#include <string_view>

namespace lintora::speech {

// `text` in traditional characters (OpenCC's simplified-to-traditional conversion, which picks
// the traditional form by the word: 头发 → 頭髮, 发现 → 發現).  The text unchanged when OpenCC or
// its data is not installed.  Safe from any thread.
std::string ToTraditionalChinese(std::string_view text);

}  // namespace lintora::speech

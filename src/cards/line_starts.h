#pragma once

#include <string_view>
#include <vector>

#include "cards/card_layout.h"

namespace lintora::cards {

// Where a line of `text` may begin, by the Unicode line-breaking rules (Qt's): between words,
// between Chinese characters, never before closing punctuation or after opening punctuation;
// after the text's own line breaks a line must begin.  One entry per character and one for the
// end.
std::vector<LineStart> LineStarts(std::u32string_view text);

}  // namespace lintora::cards

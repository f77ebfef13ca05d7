#pragma once

#include <string>
#include <string_view>

namespace lintora::anki {

// Anki keeps every note field as HTML.

// Plain text as a field shows it: markup characters escaped, line breaks as <br>.
std::string FieldFromText(std::string_view text);

// What a field says, as plain text: tags, comments, styles, scripts and [sound:…] references
// removed, entities decoded; a line break for <br> and each block, spaces collapsed within a
// line, empty lines dropped.
std::string TextFromField(std::string_view html);

// The same on one line (for words and phonetics): line breaks become spaces.
std::string LineFromField(std::string_view html);

}  // namespace lintora::anki

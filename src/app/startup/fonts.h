#pragma once

#include <QString>

namespace lintora::app {

// Makes the program's fonts available to this process (a Simplified Chinese font for "宋体" and
// an IPA-capable font for the phonetic), loading them from the system's font files when the
// font database does not list them yet.  Nothing is installed for other programs.
void EnsureFonts();

// The family that stands in for "宋体": 宋体/SimSun when present, else Noto Sans CJK SC, else
// WenQuanYi.
QString ChineseFontFamily();

// The family of the phonetic label: one with IPA glyphs.
QString PhoneticFontFamily();

}  // namespace lintora::app

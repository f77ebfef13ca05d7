#pragma once

#include <string>
#include <string_view>

namespace lintora::wordbank {

// Banks store [音标] in the character codes of a legacy phonetic symbol font ("5Apl" for ˈæpl).
// The program does not ship that font, so it shows the codes as Unicode IPA instead.
//
// Telling the two apart: a value is legacy codes when every character is ASCII or lies in
// U+F020..U+F0FF (where symbol fonts expose the same codes after a Unicode round trip).  Any
// other character means the value already holds IPA.

// Legacy codes to Unicode IPA (UTF-8), one character at a time; codes with no entry pass through.
// A value that already holds IPA is returned unchanged.
std::string PhoneticToIpa(std::string_view stored);

// Unicode IPA to legacy codes, so that banks written by this program stay readable by older
// tools.  ASCII characters pass through.  A value that is already legacy codes is returned
// unchanged.  When a non-ASCII character has no legacy code, the whole value is kept as IPA:
// a half-converted value would be neither readable by older tools nor displayable here.
//
// IpaToPhonetic(PhoneticToIpa(x)) == x for legacy values except where several codes show the
// same thing; the reverse then picks one: ˈ <- '5' (not '`'), ˌ <- '7' (not '9'),
// ː <- ':' (not '4'), ɔ <- 'C' (not 'R').  'U' shows as plain u and comes back as 'u'; the
// codes shown as ASCII ('6' !, '8' ?, '?' U, '@' S) come back as those ASCII characters.
std::string IpaToPhonetic(std::string_view ipa);

// True when the value is legacy codes by the rule above (the empty value included).
bool IsLegacyPhonetic(std::string_view value);

}  // namespace lintora::wordbank

#pragma once

#include <string_view>

namespace lintora::wordbank {

// Legacy phonetic codes whose sound or shape the public descriptions of the font disagree on.
// This is the one place to change them: the display conversion and its reverse both read this
// table.  Each entry names the alternative that was not chosen.
struct PhoneticChoice {
    char code;
    std::string_view ipa;  // UTF-8
};

inline constexpr PhoneticChoice kDisputedPhoneticCodes[] = {
    {'C', "ɔ"},  // data shows it in clock and aboard; alternative ɒ (U+0252)
    {'I', "ɪ"},  // alternative i; banks that also use 'i' need the two to differ
    {'U', "u"},  // alternative ʊ (U+028A); switch if banks spell good or book with it
    {'[', "ɝ"},  // American r-coloured bird vowel; alternative ə (U+0259)
    {'9', "ˌ"},  // secondary stress; the original low shape is ˏ (U+02CF)
    {'`', "ˈ"},  // primary stress in American-style entries; the original shape is ˋ (U+02CB)
};

}  // namespace lintora::wordbank

#include "wordbank/phonetic.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lintora::wordbank {
namespace {

struct Case {
    const char* from;
    const char* to;
};

// Attested and constructed transcriptions from the description of the font's codes, plus one
// string for each disputed code and one with an unknown code.
constexpr Case kDocumentedCases[] = {
    {"5Abi", "ˈæbi"},              // abbey
    {"`AbI", "ˈæbɪ"},              // abbey, American-style entry
    {"E5bC:d", "əˈbɔːd"},          // aboard
    {"5eibi:5si:", "ˈeibiːˈsiː"},  // ABC
    {"hol,hJl; houl", "hol,hʊl; houl"},
    {"5Apl", "ˈæpl"},
    {"WANk", "θæŋk"},
    {"5meVE(r)", "ˈmeʒə(r)"},
    {"sIN", "sɪŋ"},
    {"siN", "siŋ"},
    {"tF\\:tF", "tʃɜːtʃ"},
    {"tFE:tF", "tʃəːtʃ"},
    {"dVQdV", "dʒʌdʒ"},
    {"b\\:d", "bɜːd"},
    {"bE:d", "bəːd"},
    {"bCI", "bɔɪ"},
    {"bCi", "bɔi"},
    {"E5baJt", "əˈbaʊt"},
    {"E5baut", "əˈbaut"},
    {"heE", "heə"},
    {"hZE", "hɛə"},
    {"gUd", "gud"},      // U is disputed; u by default
    {"b[d", "bɝd"},      // [ is disputed
    {"79Ap0", "ˌˌæp0"},  // 9 is a second secondary stress; 0 has no entry and passes through
    {"", ""},
};

TEST(PhoneticTest, ConvertsDocumentedTranscriptions) {
    for (const Case& c : kDocumentedCases) {
        EXPECT_EQ(PhoneticToIpa(c.from), c.to) << "stored: " << c.from;
    }
}

TEST(PhoneticTest, ConvertsEveryCodeOfTheTable) {
    EXPECT_EQ(PhoneticToIpa("1456789:<=?@"), "…ːˈ!ˌ?ˌːüêUS");
    EXPECT_EQ(PhoneticToIpa("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "æɑɔãəʃɣɥɪʊʏɚɲŋœɵʌɔɔ̃ðuʒθøɛ̃ɛ");
    EXPECT_EQ(PhoneticToIpa("[\\]^_`"), "ɝɜçɡˇˈ");
    // Lowercase letters, digits 0 2 3, space and punctuation stand for themselves.
    const std::string plain = "abcdefghijklmnopqrstuvwxyz 023 (),;-/.'!\"#$%&*+>{|}~";
    EXPECT_EQ(PhoneticToIpa(plain), plain);
}

TEST(PhoneticTest, ShowsValuesThatAlreadyHoldIpaAsTheyAre) {
    for (const char* ipa : {"ˈæpl", "ə5bɔːd", "bird 鸟 5", "ˈwɒtə"}) {
        EXPECT_EQ(PhoneticToIpa(ipa), ipa);
        EXPECT_FALSE(IsLegacyPhonetic(ipa)) << ipa;
    }
    // Symbol fonts expose their codes at U+F020..U+F0FF; those are still legacy codes.
    EXPECT_TRUE(IsLegacyPhonetic("\uF035\uF041pl"));
    EXPECT_EQ(PhoneticToIpa("\uF035\uF041pl"), "ˈæpl");
    EXPECT_EQ(PhoneticToIpa("\uF0E9"), "\uF0E9");  // no code at or above 0x80
}

TEST(PhoneticTest, ReverseRestoresUnambiguousCodes) {
    for (const Case& c : kDocumentedCases) {
        const std::string_view stored = c.from;
        if (stored == "`AbI" || stored == "gUd" || stored == "79Ap0") continue;  // see below
        EXPECT_EQ(IpaToPhonetic(PhoneticToIpa(stored)), stored);
        EXPECT_EQ(IpaToPhonetic(c.to), stored);
    }
    // Every single code except those that share their output with another code.
    for (char code = 0x20; code < 0x7F; ++code) {
        const std::string stored(1, code);
        if (std::string_view("9`4RU68?@").find(code) != std::string_view::npos) continue;
        EXPECT_EQ(IpaToPhonetic(PhoneticToIpa(stored)), stored) << "code " << code;
    }
}

TEST(PhoneticTest, ReversePicksOneCodeWhereSeveralShowTheSame) {
    constexpr Case kCases[] = {
        {"`AbI", "5AbI"}, {"79Ap", "77Ap"}, {"A4", "A:"}, {"hRt", "hCt"},
        {"gUd", "gud"},   {"?@", "US"},     {"68", "!?"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(IpaToPhonetic(PhoneticToIpa(c.from)), c.to) << "stored: " << c.from;
    }
}

TEST(PhoneticTest, ReadsIpaIntoLegacyCodes) {
    // Longest spellings first: ɔ̃ is one code, not ɔ plus a tilde.
    EXPECT_EQ(IpaToPhonetic("ɔ̃"), "S");
    EXPECT_EQ(IpaToPhonetic("ɛ̃"), "Y");
    EXPECT_EQ(IpaToPhonetic("ˈæpl"), "5Apl");
    EXPECT_EQ(IpaToPhonetic("ˌɪntəˈnæʃənl"), "7IntE5nAFEnl");
    EXPECT_EQ(IpaToPhonetic("ɡʊd"), "^Jd");
    // Other spellings of sounds the font has.
    EXPECT_EQ(IpaToPhonetic("hɒt"), "hCt");
    EXPECT_EQ(IpaToPhonetic("ʧɜːʧ"), "tF\\:tF");
    EXPECT_EQ(IpaToPhonetic("ʤʌʤ"), "dVQdV");
    EXPECT_EQ(IpaToPhonetic("a\u0303"), "D");
    // Values that are already legacy codes stay as they are.
    for (const char* stored : {"5Apl", "", "?@ 5Abi", "\uF035\uF041pl"}) {
        EXPECT_EQ(IpaToPhonetic(stored), stored);
    }
    // A character the font cannot write keeps the whole value as IPA.
    for (const char* ipa : {"ˈɹʌn", "ɑ̃", "bird 鸟"}) EXPECT_EQ(IpaToPhonetic(ipa), ipa);
}

}  // namespace
}  // namespace lintora::wordbank

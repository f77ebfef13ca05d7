#include "wordbank/phonetic.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "wordbank/phonetic_disputed.h"

namespace lintora::wordbank {
namespace {

struct CodeEntry {
    char code;
    std::string_view ipa;
};

// Codes with an agreed or single-source reading.  Codes not listed (lowercase letters, digits
// 0 2 3, space and punctuation) stand for themselves.
// clang-format off
constexpr CodeEntry kCodes[] = {
    // Stress, length and labels.
    {'5', "ˈ"}, {'7', "ˌ"}, {':', "ː"}, {'4', "ː"}, {'6', "!"}, {'1', "…"}, {'8', "?"},
    {'?', "U"}, {'@', "S"}, {'_', "ˇ"},
    // Vowels.
    {'A', "æ"}, {'B', "ɑ"}, {'D', "ã"}, {'E', "ə"}, {'J', "ʊ"}, {'K', "ʏ"}, {'L', "ɚ"},
    {'O', "œ"}, {'P', "ɵ"}, {'Q', "ʌ"}, {'R', "ɔ"}, {'S', "ɔ̃"}, {'X', "ø"}, {'Y', "ɛ̃"},
    {'Z', "ɛ"}, {'\\', "ɜ"}, {'=', "ê"}, {'<', "ü"},
    // Consonants.
    {'F', "ʃ"}, {'G', "ɣ"}, {'H', "ɥ"}, {'M', "ɲ"}, {'N', "ŋ"}, {'T', "ð"}, {'V', "ʒ"},
    {'W', "θ"}, {']', "ç"}, {'^', "ɡ"},
};
// clang-format on

// Codes that duplicate another code's output; the reverse conversion prefers the other one.
constexpr std::string_view kSecondaryCodes = "9`4R";

// Spellings that IPA sources use for sounds the font writes otherwise.  Used only when reading
// IPA, and only when no code already produces that spelling.
constexpr CodeEntry kIpaVariants[] = {
    {'C', "ɒ"},
    {'J', "ᴜ"},
    {'9', "ˏ"},
    {'`', "ˋ"},
};
constexpr std::pair<std::string_view, std::string_view> kIpaSequences[] = {
    {"ʧ", "tF"}, {"ʤ", "dV"}, {"a\u0303", "D"},  // the last: ã written with a combining tilde
};

constexpr uint32_t kSymbolFontFirst = 0xF020;
constexpr uint32_t kSymbolFontLast = 0xF0FF;

struct Tables {
    std::array<std::string_view, 128> to_ipa{};
    // IPA spelling -> legacy codes, longest spelling first so that ɔ̃ wins over ɔ.
    std::vector<std::pair<std::string, std::string>> from_ipa;
};

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

void AddReverse(Tables* t, std::string_view ipa, std::string_view codes) {
    if (IsAscii(ipa)) return;  // ASCII in IPA text passes through as itself
    for (const auto& [known, unused] : t->from_ipa) {
        if (known == ipa) return;
    }
    t->from_ipa.emplace_back(std::string(ipa), std::string(codes));
}

Tables BuildTables() {
    Tables t;
    for (const CodeEntry& e : kCodes) t.to_ipa[static_cast<uint8_t>(e.code)] = e.ipa;
    for (const PhoneticChoice& e : kDisputedPhoneticCodes) {
        t.to_ipa[static_cast<uint8_t>(e.code)] = e.ipa;
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < 128; ++c) {
            const bool secondary = kSecondaryCodes.find(static_cast<char>(c)) != std::string::npos;
            if (secondary != (pass == 1) || t.to_ipa[c].empty()) continue;
            AddReverse(&t, t.to_ipa[c], std::string(1, static_cast<char>(c)));
        }
    }
    for (const CodeEntry& e : kIpaVariants) AddReverse(&t, e.ipa, std::string(1, e.code));
    for (const auto& [ipa, codes] : kIpaSequences) AddReverse(&t, ipa, codes);
    std::stable_sort(t.from_ipa.begin(), t.from_ipa.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return t;
}

const Tables& GetTables() {
    static const Tables tables = BuildTables();
    return tables;
}

// Decodes the UTF-8 character at s[i]; returns its length, or 0 when the bytes are malformed.
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t* cp) {
    const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    size_t len;
    if (b(i) < 0x80) {
        *cp = b(i);
        return 1;
    } else if ((b(i) & 0xE0) == 0xC0) {
        len = 2;
        *cp = b(i) & 0x1F;
    } else if ((b(i) & 0xF0) == 0xE0) {
        len = 3;
        *cp = b(i) & 0x0F;
    } else if ((b(i) & 0xF8) == 0xF0) {
        len = 4;
        *cp = b(i) & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        *cp = (*cp << 6) | (b(i + k) & 0x3F);
    }
    return len;
}

}  // namespace

bool IsLegacyPhonetic(std::string_view value) {
    for (size_t i = 0; i < value.size();) {
        uint32_t cp = 0;
        const size_t len = DecodeUtf8(value, i, &cp);
        if (len == 0) return false;
        if (cp >= 0x80 && (cp < kSymbolFontFirst || cp > kSymbolFontLast)) return false;
        i += len;
    }
    return true;
}

std::string PhoneticToIpa(std::string_view stored) {
    if (!IsLegacyPhonetic(stored)) return std::string(stored);
    const Tables& tables = GetTables();
    std::string out;
    out.reserve(stored.size() * 2);
    for (size_t i = 0; i < stored.size();) {
        uint32_t cp = 0;
        const size_t len = DecodeUtf8(stored, i, &cp);
        const uint32_t code = cp >= kSymbolFontFirst ? cp - 0xF000 : cp;
        if (code < 0x80 && !tables.to_ipa[code].empty()) {
            out += tables.to_ipa[code];
        } else {
            out.append(stored, i, len);
        }
        i += len;
    }
    return out;
}

std::string IpaToPhonetic(std::string_view ipa) {
    if (IsLegacyPhonetic(ipa)) return std::string(ipa);
    const Tables& tables = GetTables();
    std::string out;
    out.reserve(ipa.size());
    for (size_t i = 0; i < ipa.size();) {
        const std::string_view rest = ipa.substr(i);
        const auto match =
            std::find_if(tables.from_ipa.begin(), tables.from_ipa.end(),
                         [&](const auto& entry) { return rest.starts_with(entry.first); });
        if (match != tables.from_ipa.end()) {
            out += match->second;
            i += match->first.size();
        } else if (static_cast<uint8_t>(ipa[i]) < 0x80) {
            out += ipa[i];
            ++i;
        } else {
            return std::string(ipa);  // a character the font cannot write: keep the IPA
        }
    }
    return out;
}

}  // namespace lintora::wordbank

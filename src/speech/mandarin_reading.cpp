/*
 * Turns a definition into spoken pieces. Decode splits UTF-8 into code points that keep their
 * bytes, and ReadDefinitionAloud walks them. It collects runs of Han characters and digits, which
 * become Chinese numerals, and Reader::Chinese splits each run greedily into dictionary words read
 * as pinyin, leaving unknown characters as hanzi. Latin words followed by "." that name a part of
 * speech are read as its Chinese name; other letters are spelled. Reader merges neighbouring
 * pieces of one kind and allows no doubled, leading or trailing pause.
 */
#include "speech/mandarin_reading.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

#include "speech/traditional_chinese.h"

namespace lintora::speech {
namespace {

// The parts of speech of the word banks' definitions and what a Chinese dictionary calls them.
constexpr std::pair<std::string_view, std::string_view> kPartsOfSpeech[] = {
    {"n", "名词"},    {"v", "动词"},      {"vt", "及物动词"}, {"vi", "不及物动词"},
    {"adj", "形容词"}, {"a", "形容词"},    {"adv", "副词"},    {"ad", "副词"},
    {"prep", "介词"},  {"conj", "连词"},   {"pron", "代词"},   {"num", "数词"},
    {"art", "冠词"},   {"int", "感叹词"},  {"interj", "感叹词"}, {"aux", "助动词"},
    {"abbr", "缩写"},  {"pl", "复数"},
};

// Indexed by digit value; numbers are read digit by digit, "12" as 一二.
constexpr std::string_view kChineseDigits[] = {"零", "一", "二", "三", "四",
                                               "五", "六", "七", "八", "九"};

struct CodePoint {
    char32_t value;
    std::string_view bytes;
};

// Nothing is validated: the length comes from the lead byte alone and is cut short at the end of
// the text. For example "é", bytes C3 A9: 0xC3 < 0xE0 gives length 2, 0xC3 & 0x1F is 3, and (3 <<
// 6) | 0x29 is 0xE9.
std::vector<CodePoint> Decode(std::string_view text) {
    std::vector<CodePoint> points;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        length = std::min(length, text.size() - i);
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three and 0x07
        // for four.
        char32_t value = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t k = 1; k < length; ++k) {
            value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        points.push_back({value, text.substr(i, length)});
        i += length;
    }
    return points;
}

bool IsHan(char32_t c) {
    // CJK unified ideographs with extension A, compatibility ideographs, and planes 2 and 3.
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF) || c == 0x3007;  // 〇
}

bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsPause(char32_t c) {
    // Both ASCII and full-width punctuation count.
    static constexpr std::u32string_view kPauses =
        U",.;:!?()[]/|~，。；：！？、…（）【】《》〈〉「」『』“”‘’—–·～";
    return kPauses.find(c) != std::u32string_view::npos;
}

std::string_view PartOfSpeech(std::string_view abbreviation) {
    for (const auto& [short_name, chinese] : kPartsOfSpeech) {
        if (short_name == abbreviation) return chinese;
    }
    return {};
}

size_t SyllableCount(std::string_view reading) {
    // Blanks plus one: "xing2 zou3" gives 2. An empty reading would give 1, so callers check for
    // empty first.
    return static_cast<size_t>(std::count(reading.begin(), reading.end(), ' ')) + 1;
}

class Reader {
  public:
    explicit Reader(const PinyinDictionary* dictionary) : dictionary_(dictionary) {}

    void Pause() {
        // A pause never starts the pieces and never follows another pause.
        if (!pieces_.empty() && pieces_.back().kind != SpokenPiece::Kind::kPause) {
            pieces_.push_back({SpokenPiece::Kind::kPause, ","});
        }
    }

    void Add(SpokenPiece::Kind kind, std::string_view text) {
        // Syllables and letters run on within one piece, so each voice is asked once per run.
        if (!pieces_.empty() && pieces_.back().kind == kind && kind != SpokenPiece::Kind::kPause) {
            pieces_.back().text += ' ';
            pieces_.back().text += text;
        } else {
            pieces_.push_back({kind, std::string(text)});
        }
    }

    // A run of Chinese characters: the longest listed word at each place.  The word list is in
    // traditional characters, so the run is looked up in the traditional form too.
    void Chinese(std::string_view run) {
        const std::vector<CodePoint> simplified = Decode(run);
        const std::string converted = ToTraditionalChinese(run);
        std::vector<CodePoint> traditional = Decode(converted);
        // If conversion changes the number of characters, the positions of the two forms no longer
        // match, so only the simplified form is used.
        if (traditional.size() != simplified.size()) traditional = simplified;
        // Without a dictionary every length is 1 and Lookup finds nothing, so each character
        // becomes a hanzi piece.
        const size_t longest = dictionary_ != nullptr ? dictionary_->longest_word() : 1;
        size_t i = 0;
        while (i < simplified.size()) {
            size_t taken = 0;
            for (size_t length = std::min(longest, simplified.size() - i); length > 0 && taken == 0;
                 --length) {
                // At each length the traditional form is tried before the simplified one; any
                // longer match in either form wins over a shorter one.
                for (const std::vector<CodePoint>* form :
                     {static_cast<const std::vector<CodePoint>*>(&traditional), &simplified}) {
                    const std::string_view reading = Lookup(*form, i, length);
                    // A reading must have one syllable per character, so 银行 matches only with a
                    // two-syllable reading such as "yin2 hang2".
                    if (!reading.empty() && SyllableCount(reading) == length) {
                        Add(SpokenPiece::Kind::kPinyin, reading);
                        taken = length;
                        break;
                    }
                }
            }
            if (taken == 0) {
                // An unknown character is passed on as its own bytes.
                Add(SpokenPiece::Kind::kHanzi, simplified[i].bytes);
                taken = 1;
            }
            i += taken;
        }
    }

    std::vector<SpokenPiece> Take() {
        // Drops the trailing pause; Pause already prevents leading and doubled ones.
        if (!pieces_.empty() && pieces_.back().kind == SpokenPiece::Kind::kPause) {
            pieces_.pop_back();
        }
        return std::move(pieces_);
    }

  private:
    std::string_view Lookup(const std::vector<CodePoint>& form, size_t from, size_t length) const {
        if (dictionary_ == nullptr) return {};
        // The slice spans consecutive code points of one string, so `run` or `converted` must stay
        // alive while the views from Decode are used.
        const char* begin = form[from].bytes.data();
        const char* end = form[from + length - 1].bytes.data() + form[from + length - 1].bytes.size();
        return dictionary_->Reading(std::string_view(begin, static_cast<size_t>(end - begin)));
    }

    const PinyinDictionary* dictionary_;
    std::vector<SpokenPiece> pieces_;
};

}  // namespace

std::vector<SpokenPiece> ReadDefinitionAloud(std::string_view definition,
                                             const PinyinDictionary* dictionary) {
    const std::vector<CodePoint> points = Decode(definition);
    Reader reader(dictionary);
    // Holds the bytes of Han characters and of digits converted to numerals, until another
    // character ends the run.
    std::string chinese;  // the run of Chinese being collected
    auto flush_chinese = [&] {
        if (!chinese.empty()) reader.Chinese(chinese);
        chinese.clear();
    };
    size_t i = 0;
    while (i < points.size()) {
        const char32_t c = points[i].value;
        if (IsHan(c)) {
            chinese += points[i].bytes;
            ++i;
            continue;
        }
        if (c >= '0' && c <= '9') {
            chinese += kChineseDigits[c - '0'];
            ++i;
            continue;
        }
        // Any other character ends the Chinese run before it is handled, so the order of pieces
        // follows the text.
        flush_chinese();
        if (IsAsciiLetter(c)) {
            size_t end = i;
            std::string letters;
            while (end < points.size() && IsAsciiLetter(points[end].value)) {
                letters += static_cast<char>(points[end].value);
                ++end;
            }
            // A part of speech is recognized only directly before "." and case-sensitively: "vt."
            // reads 及物动词 plus a pause and skips the dot, while "vt" or "VT." are spelled "V T".
            const bool dotted = end < points.size() && points[end].value == '.';
            const std::string_view part = dotted ? PartOfSpeech(letters) : std::string_view();
            if (!part.empty()) {
                // Read through Chinese so that the name gets pinyin when the dictionary lists it.
                reader.Chinese(part);
                reader.Pause();
                i = end + 1;
                continue;
            }
            for (const char letter : letters) {
                reader.Add(SpokenPiece::Kind::kLetters,
                           std::string(1, static_cast<char>(std::toupper(letter))));
            }
            i = end;
            continue;
        }
        // A "." not following letters is handled here, as a pause.
        if (IsPause(c)) reader.Pause();
        ++i;  // blanks and other signs are not read
    }
    flush_chinese();
    return reader.Take();
}

std::string PiecesLine(const std::vector<SpokenPiece>& pieces) {
    // Pauses appear as "," between blanks, e.g. "ming2 ci2 , ping2 guo3".
    std::string line;
    for (const SpokenPiece& piece : pieces) {
        if (!line.empty()) line += ' ';
        line += piece.text;
    }
    return line;
}

}  // namespace lintora::speech

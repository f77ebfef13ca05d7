#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "speech/pinyin_dictionary.h"

namespace lintora::speech {

// One piece of a definition as it is read aloud.
struct SpokenPiece {
    enum class Kind {
        kPinyin,   // Mandarin syllables with tone numbers, separated by blanks: "ping2 guo3"
        kHanzi,    // characters no word list knows: left to the Mandarin voice as they are
        kLetters,  // Latin letters spelled in English, separated by blanks: "C D"
        kPause,    // punctuation: a short silence
    };
    Kind kind;
    std::string text;

    bool operator==(const SpokenPiece&) const = default;
};

// How a Chinese definition is read: Chinese words by their reading in `dictionary` (whole words
// first, so 银行 is yin2 hang2 and 行走 xing2 zou3), parts of speech ("n.", "vt.", "adj." …) as
// their Chinese names (名词, 及物动词, 形容词 …), other Latin letters spelled, digits as Chinese
// numerals, punctuation as pauses.  Without a dictionary the characters are left as they are.
std::vector<SpokenPiece> ReadDefinitionAloud(std::string_view definition,
                                             const PinyinDictionary* dictionary);

// The pieces on one line: syllables and letters separated by blanks, a pause as ",".
std::string PiecesLine(const std::vector<SpokenPiece>& pieces);

}  // namespace lintora::speech

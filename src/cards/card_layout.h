#pragma once

#include <cstdint>
#include <string>
#include <functional>
#include <string_view>
#include <vector>

namespace lintora::cards {

// The two card sizes: large cards are made by xue1, small ones by xue2.
enum class CardSize { kLarge, kSmall };

inline constexpr double kTwipsPerPixel = 15.0;

// Where everything goes on a card.  Positions are in twips from the card's top-left corner (15
// twips = 1 pixel); a text position is the top-left corner of its text cell.  Font sizes are
// pixel sizes: the design's point sizes at 96 dots per inch, rounded (10 pt = 13 px, 8 pt =
// 11 px), so a card looks the same whatever screen the program runs on.
struct CardLayout {
    int width = 0;  // card size in pixels
    int height = 0;
    int background_height = 0;  // the background picture's rows; extra rows fall off the card

    int word_px = 0;  // bold, yellow
    int word_x = 0, word_y = 0;
    int phonetic_px = 0;  // brackets and transcription, white
    int phonetic_x = 0, phonetic_y = 0;
    int rule_x1 = 0, rule_x2 = 0, rule_y = 0;  // white, one pixel
    int definition_px = 0;
    int definition_x = 0, definition_y = 0;
    int wrap_limit = 0;  // a definition line's text ends by this x (the rule's right end)
    int line_step = 0;
    int serial_px = 0;
    int serial_x = 0, serial_y = 0;
};

inline constexpr CardLayout kLargeCard{
    .width = 220,
    .height = 161,
    .background_height = 162,
    .word_px = 24,
    .word_x = 300,
    .word_y = 300,
    .phonetic_px = 16,
    .phonetic_x = 300,
    .phonetic_y = 780,
    .rule_x1 = 300,
    .rule_x2 = 2940,
    .rule_y = 1140,
    .definition_px = 13,
    .definition_x = 300,
    .definition_y = 1260,
    .wrap_limit = 2940,
    .line_step = 240,
    .serial_px = 12,
    .serial_x = 2600,
    .serial_y = 2150,
};

inline constexpr CardLayout kSmallCard{
    .width = 150,
    .height = 110,
    .background_height = 110,
    .word_px = 16,
    .word_x = 180,
    .word_y = 120,
    .phonetic_px = 12,
    .phonetic_x = 180,
    .phonetic_y = 420,
    .rule_x1 = 180,
    .rule_x2 = 2010,
    .rule_y = 660,
    .definition_px = 11,
    .definition_x = 180,
    .definition_y = 720,
    .wrap_limit = 2010,
    .line_step = 200,
    .serial_px = 11,
    .serial_x = 1700,
    .serial_y = 1400,
};

inline const CardLayout& LayoutFor(CardSize size) {
    return size == CardSize::kLarge ? kLargeCard : kSmallCard;
}

// The most lines a definition takes; a longer one is cut and ends with "…".
inline constexpr int kMaxDefinitionLines = 3;

// One definition character and the top-left of its cell, in twips.
struct PlacedCharacter {
    std::u32string_view::size_type index = 0;  // position in the definition
    double x = 0;
    double y = 0;
};

// Where a line may begin, for each position of a text (and its end): the text's own line
// breaks must end a line there, other positions may or may not.
enum class LineStart : uint8_t { kNo, kAllowed, kMandatory };

// A definition laid out on a card: its characters, and "…" where the text was cut.
struct DefinitionLines {
    std::vector<PlacedCharacter> placed;
    bool cut = false;
    double ellipsis_x = 0, ellipsis_y = 0;  // top-left of the "…" cell when cut
};

// The definition in at most three lines between the definition's left edge and the wrap limit.
// Lines end where `starts` allows a line to begin (between words, between Chinese characters,
// never before closing punctuation such as "；" or "）"), at the text's own line breaks, and
// inside a word only when the word alone is longer than a line.  Spaces at a line's end are
// not drawn.  A text that does not fit ends its third line with "…".  `advance` gives a
// character's width in twips; `starts` has one entry per character and one for the end.
DefinitionLines LayoutDefinition(std::u32string_view definition,
                                 const std::function<double(char32_t)>& advance,
                                 const std::vector<LineStart>& starts, const CardLayout& layout);

// Card file name for a serial text: "0000" + serial, its last four characters, + ".jpg".
std::string CardFileName(std::string_view serial);

}  // namespace lintora::cards

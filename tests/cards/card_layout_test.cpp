/*
 * Tests LayoutDefinition and CardFileName. LayoutDefinition places each character of a definition
 * at an x and y within a card layout's wrap limit. It takes break points from LineStarts and
 * per-character widths from a callback. At most three lines are shown, and a cut text ends with an
 * ellipsis placed after the last character kept. Lines rebuilds the visible lines from those
 * positions so that cases can be compared as text.
 */
#include "cards/card_layout.h"

#include <QString>

#include <gtest/gtest.h>

#include "cards/line_starts.h"

namespace lintora::cards {
namespace {

// Every character (and "…") 200 twips wide: 13 to a line on a large card (300 to 2940).
constexpr double kAdvance = 200;

// The definition's lines as the card shows them, "…" included.
std::vector<std::string> Lines(const std::string& utf8, const CardLayout& layout = kLargeCard) {
    // A new line begins whenever a placed character's y differs from the one before. Each
    // character, and the ellipsis, must end at or before wrap_limit.
    const std::u32string text = QString::fromStdString(utf8).toStdU32String();
    const DefinitionLines laid =
        LayoutDefinition(text, [](char32_t) { return kAdvance; }, LineStarts(text), layout);
    std::vector<std::u32string> lines;
    // -1 matches no real y, so the first placed character always opens a line.
    double y = -1;
    for (const PlacedCharacter& pc : laid.placed) {
        if (pc.y != y) lines.emplace_back(), y = pc.y;
        lines.back() += text[pc.index];
        EXPECT_LE(pc.x + kAdvance, layout.wrap_limit) << utf8;
    }
    if (laid.cut) {
        EXPECT_EQ(laid.ellipsis_y, y) << utf8;
        EXPECT_LE(laid.ellipsis_x + kAdvance, layout.wrap_limit) << utf8;
        lines.back() += U'…';
    }
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(QString::fromStdU32String(line).toStdString());
    return out;
}

using L = std::vector<std::string>;

// At 13 characters a line, "a round fruit" (13) fits, but adding " with" would not. For the
// closing-mark case, 13 characters fit, but "；" may not start a line, so "三" moves down with it,
// leaving 12. For a cut, the third line keeps 12 characters so that the ellipsis fits as the 13th.
TEST(CardLayoutTest, DefinitionLinesBreakWhereChineseAndEnglishAllowAndACutEndsWithAnEllipsis) {
    const struct {
        const char* what;
        const char* text;
        L lines;
    } cases[] = {
        {"fits on one line", "n. 苹果", {"n. 苹果"}},
        {"no line starts with a closing mark: the character before it goes along",
         "一二三四五六七八九十一二三；四五", {"一二三四五六七八九十一二", "三；四五"}},
        {"no line ends with an opening mark", "一二三四五六七八九十一二（三）",
         {"一二三四五六七八九十一二", "（三）"}},
        {"English breaks between words, the spaces there are not drawn",
         "a round fruit with red or green skin", {"a round fruit", "with red or", "green skin"}},
        {"a word longer than a line is cut inside", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
         {std::string(13, 'x'), std::string(13, 'x'), std::string(4, 'x')}},
        {"the text's own line breaks stay", "n. 苹果\nv. 吃\r\nadj. 好", {"n. 苹果", "v. 吃", "adj. 好"}},
        {"three full lines need no ellipsis", "一二三四五六七八九十一二三一二三四五六七八九十一二三一二三四五六七八九十一二三",
         {"一二三四五六七八九十一二三", "一二三四五六七八九十一二三", "一二三四五六七八九十一二三"}},
        {"a longer text ends its third line with an ellipsis that fits",
         "一二三四五六七八九十一二三一二三四五六七八九十一二三一二三四五六七八九十一二三四",
         {"一二三四五六七八九十一二三", "一二三四五六七八九十一二三", "一二三四五六七八九十一二…"}},
        {"a cut English text", "a round fruit with red or green skin and white flesh inside it",
         {"a round fruit", "with red or", "green skin…"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << c.what;
}

// On the small card a line runs from x 180 to 2010. Eighteen 100-twip characters end at 1980, and
// a 19th would end at 2080, so character 18 wraps back to x 180 one 200-twip step lower.
TEST(CardLayoutTest, LinesStartAtTheLeftEdgeOneStepApart) {
    const std::u32string text(30, U'词');
    const DefinitionLines laid = LayoutDefinition(
        text, [](char32_t) { return 100.0; }, LineStarts(text), kSmallCard);
    // Small card: from (180, 720) to 2010: 18 characters of 100 twips to a line.
    ASSERT_EQ(laid.placed.size(), 30u);
    EXPECT_FALSE(laid.cut);
    EXPECT_EQ(laid.placed[0].x, 180);
    EXPECT_EQ(laid.placed[0].y, 720);
    EXPECT_EQ(laid.placed[17].x, 180 + 1700);
    EXPECT_EQ(laid.placed[17].y, 720);
    EXPECT_EQ(laid.placed[18].x, 180);
    EXPECT_EQ(laid.placed[18].y, 920);
}

// Serials shorter than four digits are padded with zeros, longer ones keep their last four digits,
// and an empty serial counts as 0.
TEST(CardLayoutTest, FileNameIsTheLastFourCharactersOfTheZeroPaddedSerial) {
    const struct {
        const char* serial;
        const char* name;
    } cases[] = {{"7", "0007.jpg"},    {"123", "0123.jpg"}, {"12345", "2345.jpg"},
                 {"2345", "2345.jpg"}, {"", "0000.jpg"},    {"0", "0000.jpg"}};
    for (const auto& c : cases) EXPECT_EQ(CardFileName(c.serial), c.name) << c.serial;
}

}  // namespace
}  // namespace lintora::cards

#include "cards/card_layout.h"

#include <gtest/gtest.h>

namespace lintora::cards {
namespace {

// Lines the placed characters occupy, and how many were placed.
struct Wrapped {
    size_t placed;
    int lines;
};

Wrapped Wrap(size_t length, double advance_twips, const CardLayout& layout) {
    const std::u32string text(length, U'词');
    const auto placed = LayoutDefinition(
        text, [&](char32_t) { return advance_twips; }, layout);
    int lines = placed.empty() ? 0 : 1;
    for (size_t i = 1; i < placed.size(); ++i) {
        if (placed[i].y != placed[i - 1].y) ++lines;
    }
    return {placed.size(), lines};
}

TEST(CardLayoutTest, DefinitionWrapsCharacterByCharacterAndStopsAfterThreeLines) {
    // Large card: pen starts at 300, the limit is 2840: with 127-twip characters, 20 end
    // exactly on the limit (not past it), so the 21st is the one that ends a line.
    const struct {
        size_t length;
        size_t placed;
        int lines;
    } cases[] = {
        {20, 20, 1},                // just fits: never wraps
        {21, 21, 1},                // the 21st passes the limit but stays on its line
        {22, 22, 2},  {63, 63, 3},  // three full lines
        {64, 63, 3},                // a fourth line is dropped without a mark
        {200, 63, 3}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        const Wrapped w = Wrap(c.length, 127, kLargeCard);
        EXPECT_EQ(w.placed, c.placed) << c.length << " characters";
        EXPECT_EQ(w.lines, c.lines) << c.length << " characters";
    }
}

TEST(CardLayoutTest, LinesStartAtTheLeftEdgeOneStepApart) {
    const std::u32string text(30, U'a');
    const auto placed = LayoutDefinition(
        text, [](char32_t) { return 100.0; }, kSmallCard);
    // Small card: from (180, 720), limit 1900: 180 + 100k > 1900 first at k = 18.
    ASSERT_EQ(placed.size(), 30u);
    EXPECT_EQ(placed[0].x, 180);
    EXPECT_EQ(placed[0].y, 720);
    EXPECT_EQ(placed[17].x, 180 + 1700);
    EXPECT_EQ(placed[17].y, 720);
    EXPECT_EQ(placed[18].x, 180);
    EXPECT_EQ(placed[18].y, 920);
}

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

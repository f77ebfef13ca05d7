/*
 * Checks the pixels of rendered word cards. Each case renders a fixed word with CardRenderer. Some
 * tests render into a cDIBSection that is written as JPEG and decoded back; others read the QImage
 * that Render returns. They count yellow or whitish pixels in fixed rectangles, or compare areas
 * against a CardBackground of the same size. Both helpers walk an inclusive QRect, so every
 * rectangle here names exactly the pixels where the design puts text, the rule or plain
 * background.
 */
#include "cards/card_renderer.h"

#include <gtest/gtest.h>

#include "card_test_support.h"
#include "cards/jpeg_writer.h"

namespace lintora::cards {
namespace {

using testing::ChannelDistance;
using testing::Decode;
using testing::IsWhitish;
using testing::IsYellow;

class CardRendererTest : public testing::TempFolderTest {};

const CardText kCat{"cabbage", "ˈkæbɪdʒ", "n. 卷心菜", "7"};

// Counts the pixels that pass the test. QRect's right() and bottom() are inclusive, so a 150×14
// area visits exactly 2100 pixels.
int CountIf(const QImage& image, const QRect& area, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) n += test(image.pixel(x, y)) ? 1 : 0;
    }
    return n;
}

// Largest difference between the image and the background over an area.
int DistanceFromBackground(const QImage& image, const QImage& background, const QRect& area) {
    int worst = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            worst = std::max(worst, ChannelDistance(image.pixel(x, y), background.pixel(x, y)));
        }
    }
    return worst;
}

// Each case pairs a card size with where that size puts the word, the white rule and two areas
// that must stay plain background.
TEST_F(CardRendererTest, EncodedCardsShowWordRuleAndBackgroundWhereTheDesignPutsThem) {
    const struct {
        CardSize size;
        QSize card;
        QRect word_area;
        int rule_y, rule_x1, rule_x2;
        QRect empty_right;   // right of the short word and phonetic
        QRect empty_bottom;  // below the one-line definition, left of the serial
    } cases[] = {
        {CardSize::kLarge,
         {220, 161},
         {20, 20, 80, 30},
         76,
         20,
         195,
         {135, 5, 80, 62},
         {5, 110, 150, 46}},
        {CardSize::kSmall,
         {150, 110},
         {12, 8, 50, 20},
         44,
         12,
         133,
         {95, 3, 50, 34},
         {5, 72, 95, 33}},
    };
    for (const auto& c : cases) {
        CardRenderer renderer(c.size);
        cDIBSection dib;
        renderer.Render(kCat, &dib);
        const std::string path = Path("card.jpg");
        ASSERT_TRUE(mIntelJPEGLibrary::WriteJpegFile(dib, path, 90).ok());
        const QImage card = Decode(path);
        ASSERT_EQ(card.size(), c.card);

        EXPECT_GT(CountIf(card, c.word_area, IsYellow), 30) << "word in yellow";
        // The rule is sampled 2 pixels in from each end, so JPEG softening at its ends cannot
        // spoil the full-width count. On the large card it covers x = 22..192, which is 171
        // pixels.
        const QRect rule(c.rule_x1 + 2, c.rule_y, c.rule_x2 - c.rule_x1 - 4, 1);
        EXPECT_EQ(CountIf(card, rule, IsWhitish), rule.width()) << "white rule";
        // No whitish pixel three rows above or below shows the rule is one thin line, not a band.
        EXPECT_EQ(CountIf(card, rule.translated(0, -3), IsWhitish), 0) << "rule is one line";
        EXPECT_EQ(CountIf(card, rule.translated(0, 3), IsWhitish), 0);
        // Just past the rule's right end (x = 197..199 on the large card) nothing is whitish, so
        // the rule stops at rule_x2.
        EXPECT_LT(CountIf(card, QRect(c.rule_x2 + 2, c.rule_y, 3, 1), IsWhitish), 1);

        // The background is built at the decoded card's own size, so each pixel lines up with the
        // card.
        const QImage background = CardBackground(c.card.width(), c.card.height());
        // JPEG blurs the sweep's bright edge a little; text would differ by far more.
        EXPECT_LE(DistanceFromBackground(card, background, c.empty_right), 24);
        EXPECT_LE(DistanceFromBackground(card, background, c.empty_bottom), 24);
    }
}

TEST_F(CardRendererTest, DefinitionStopsAfterThreeLinesAndEmptyPhoneticHasNoBrackets) {
    CardRenderer renderer(CardSize::kLarge);
    const QImage background = CardBackground(220, 162);
    // Far more than three lines of characters.
    std::string long_definition;
    // Eighty copies of one character, far more than three lines can hold.
    for (int i = 0; i < 80; ++i) long_definition += "释";
    const QImage& card = renderer.Render({"word", "", long_definition, ""});

    // Lines start at y = 84 and step 16 pixels; the fourth would start at y = 132.
    const QRect third_line(20, 116, 150, 14);
    // Rows 132..160 run from where a fourth line would start down to the card's bottom edge.
    const QRect fourth_line(0, 132, 220, 161 - 132);
    EXPECT_GT(CountIf(card, third_line, IsWhitish), 20);
    // There is no JPEG step here, so untouched background must match exactly: 0, not the tolerance
    // of 24 used above.
    EXPECT_EQ(DistanceFromBackground(card, background, fourth_line), 0);
    // No phonetic: the phonetic line stays background, no "[" "]".
    EXPECT_EQ(DistanceFromBackground(card, background, QRect(0, 52, 220, 20)), 0);

    // The same renderer now draws kCat, which has a phonetic and a serial.
    const QImage& with_phonetic = renderer.Render(kCat);
    // The phonetic rows 52..71 now hold whitish text.
    EXPECT_GT(CountIf(with_phonetic, QRect(20, 52, 60, 20), IsWhitish), 10);
    // The serial sits in the lower right corner.
    EXPECT_GT(CountIf(with_phonetic, QRect(173, 143, 40, 17), IsWhitish), 3);
    // kCat's definition fits on one line, so rows 100..139 stay background. That covers the second
    // and third definition lines and stops above the serial at y = 143.
    EXPECT_EQ(DistanceFromBackground(with_phonetic, background, QRect(0, 100, 220, 40)), 0);
}

TEST_F(CardRendererTest, LongWordIsClippedAtTheCardEdge) {
    CardRenderer renderer(CardSize::kSmall);
    // Forty W's are far wider than the 150-pixel small card.
    const QImage& card = renderer.Render({std::string(40, 'W'), "", "", "1"});
    EXPECT_EQ(card.size(), QSize(150, 110));
    // Yellow in the last ten columns (x = 140..149) shows the word is drawn up to the edge rather
    // than stopped short or wrapped.
    EXPECT_GT(CountIf(card, QRect(140, 8, 10, 20), IsYellow), 5);
}

}  // namespace
}  // namespace lintora::cards

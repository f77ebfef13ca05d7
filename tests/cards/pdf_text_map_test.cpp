/*
 * Checks PDF text mending in two parts. MendTextMaps passes the hex codes of cmap bfrange and
 * bfchar entries through a CodeResolver. DrawnTextResolver builds such a resolver from the drawn
 * text and its raw fonts.
 */
#include "cards/pdf_text_map.h"

#include <gtest/gtest.h>

#include <QFont>

#include "cards/card_face.h"
#include "cards/card_renderer.h"

namespace lintora::cards {
namespace {

TEST(MendTextMapsTest, EveryMappedCodeGoesThroughTheResolverAndNothingElseMoves) {
    // "⼊" (U+2F0A) was drawn as "入" (U+5165), "⻢" (U+2EE2) as "马" (U+9A6C).
    const CodeResolver resolve = [](char16_t code) -> char16_t {
        // Every other code comes back unchanged, so only these two may differ after mending.
        return code == 0x2F0A ? 0x5165 : code == 0x2EE2 ? 0x9A6C : code;
    };
    // The first case also shows lowercase hex being read and the result written in uppercase:
    // <2ee2> becomes <9A6C>.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"1 beginbfrange\n<0001> <0003> [<653E> <2F0A> <2ee2> ]\nendbfrange",
         "1 beginbfrange\n<0001> <0003> [<653E> <5165> <9A6C> ]\nendbfrange"},
        // A single glyph is mended; a run of glyphs cannot be in place and stays.
        {"2 beginbfrange\n<0004> <0004> <2F0A>\n<0005> <0006> <2F0A>\nendbfrange",
         "2 beginbfrange\n<0004> <0004> <5165>\n<0005> <0006> <2F0A>\nendbfrange"},
        {"1 beginbfchar\n<0007> <2EE2>\nendbfchar", "1 beginbfchar\n<0007> <9A6C>\nendbfchar"},
    };
    for (const auto& c : cases) {
        const QByteArray outside = "stream <2F0A> endstream\n";
        // The same hex code outside begincmap and endcmap must come through untouched.
        QByteArray pdf = outside + "begincmap\n" + c.before + "\nendcmap\n" + outside;
        MendTextMaps(&pdf, resolve);
        EXPECT_EQ(pdf, outside + "begincmap\n" + c.after + "\nendcmap\n" + outside) << c.before;
    }
}

TEST(DrawnTextResolverTest, ACodeSharingAGlyphWithADrawnCharacterBecomesThatCharacter) {
    // Qt needs a GUI application object before fonts can be loaded.
    EnsureGuiApplication();
    QFont font(CardFontFamilies().at(1));  // the Chinese font
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    // Only the characters in this string count as drawn, so '一' has no drawn twin to map to.
    const CodeResolver resolve = DrawnTextResolver(QStringLiteral("马入门a"), {raw});
    EXPECT_EQ(resolve(u'⻢'), u'马');
    EXPECT_EQ(resolve(u'⼊'), u'入');
    EXPECT_EQ(resolve(u'马'), u'马');
    EXPECT_EQ(resolve(u'一'), u'一') << "not drawn, no drawn twin: stays";
}

}  // namespace
}  // namespace lintora::cards

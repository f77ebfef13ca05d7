// Note fields are HTML: plain text goes in escaped and comes back out as it was; fields written
// by other decks lose their markup and sounds.
#include <gtest/gtest.h>

#include "anki/field_text.h"

namespace lintora::anki {
namespace {

TEST(FieldTextTest, PlainTextSurvivesTheField) {
    for (const std::string text : {"AT&T <corp> \"quoted\"", "n. 熊\nv. 忍受", "ˈæpl", "a&amp;b",
                                   ""}) {
        EXPECT_EQ(TextFromField(FieldFromText(text)), text) << text;
    }
    EXPECT_EQ(FieldFromText("a<b\nc"), "a&lt;b<br>c");
}

TEST(FieldTextTest, MarkupSoundsAndEntitiesLeaveTheText) {
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"<b>apple</b>&nbsp;[sound:apple.mp3]", "apple"},
        {"<div>苹果</div><div>水果</div>", "苹果\n水果"},
        {"first<br/>  second <BR>third", "first\nsecond\nthird"},
        {"<span style=\"color:red\">red</span> &lt;tag&gt; &#x41;&#66; &hellip;", "red <tag> AB …"},
        {"<style>.x{}</style><!-- note -->word<script>alert(1)</script>", "word"},
        {"&unknown; & lone", "&unknown; & lone"},
        {"&#0; &#xD800; &#1114112;", "&#0; &#xD800; &#1114112;"},
        {"<p>   </p><p>x</p>", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextFromField(c.html), c.text) << c.html;
    EXPECT_EQ(LineFromField("<div>a</div><div>b</div>"), "a b");
}

}  // namespace
}  // namespace lintora::anki

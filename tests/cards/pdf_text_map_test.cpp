#include "cards/pdf_text_map.h"

#include <gtest/gtest.h>

namespace lintora::cards {
namespace {

TEST(MendTextMapsTest, RadicalsReadAsTheirIdeographsAndNothingElseMoves) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        // "⼊" (U+2F0A) is "入" (U+5165), "⼈" (U+2F08) is "人" (U+4EBA); others stay.
        {"1 beginbfrange\n<0001> <0003> [<653E> <2F0A> <2f08> ]\nendbfrange",
         "1 beginbfrange\n<0001> <0003> [<653E> <5165> <4EBA> ]\nendbfrange"},
        {"2 beginbfrange\n<0004> <0004> <2F0A>\n<0005> <0006> <2F00>\nendbfrange",
         "2 beginbfrange\n<0004> <0004> <5165>\n<0005> <0006> <2F00>\nendbfrange"},
        {"1 beginbfchar\n<0007> <2F08>\nendbfchar", "1 beginbfchar\n<0007> <4EBA>\nendbfchar"},
        // Beyond the radicals, and codes outside a map, are left alone.
        {"1 beginbfrange\n<0001> <0001> <2FE0>\nendbfrange",
         "1 beginbfrange\n<0001> <0001> <2FE0>\nendbfrange"},
    };
    for (const auto& c : cases) {
        const QByteArray outside = "stream <2F0A> endstream\n";
        QByteArray pdf = outside + "begincmap\n" + c.before + "\nendcmap\n" + outside;
        MendTextMaps(&pdf);
        EXPECT_EQ(pdf, outside + "begincmap\n" + c.after + "\nendcmap\n" + outside) << c.before;
    }
}

}  // namespace
}  // namespace lintora::cards

#include "common/text_encoding.h"

#include <gtest/gtest.h>

namespace lintora {

TEST(TextEncodingTest, ChineseRoundTripsThroughGbk) {
    const std::string utf8 = "apple\t苹果；新增词库";
    bool lossy = true;
    const std::string gbk = Utf8ToGbk(utf8, &lossy);
    EXPECT_FALSE(lossy);
    // 苹 is C6 BB in GBK.
    EXPECT_EQ(gbk.substr(0, 8), std::string("apple\t\xC6\xBB", 8));
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

TEST(TextEncodingTest, UnmappableCharactersBecomeOneQuestionMarkEach) {
    bool lossy = false;
    EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80" "b", &lossy), "a?b");  // emoji
    EXPECT_TRUE(lossy);
    EXPECT_EQ(Utf8ToGbk("x\xFFy", &lossy), "x?y");  // broken UTF-8
    EXPECT_TRUE(lossy);
}

// As the system conversion does: a character GBK lacks is written as its nearest GBK text where
// it has one; only those without are dropped, and they are named.
TEST(TextEncodingTest, CharactersGbkLacksAreTransliteratedOrNamedAsDropped) {
    struct Case {
        const char* utf8;
        const char* gbk_as_utf8;  // the result read back
        const char* dropped;
    } cases[] = {
        {"naïve", "naive", ""},
        {"café", "café", ""},  // GBK has é (a pinyin letter)
        {"ﬁne Ångström", "fine Angstrom", ""},
        {"snow ☃ and ☃, ❄", "snow ? and ?, ?", "☃❄"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        bool lossy = false;
        std::string dropped = "stale";
        const std::string gbk = Utf8ToGbk(c.utf8, &lossy, &dropped);
        EXPECT_EQ(GbkToUtf8(gbk), c.gbk_as_utf8);
        EXPECT_EQ(dropped, c.dropped);
        EXPECT_EQ(lossy, *c.dropped != '\0');
    }
}

TEST(TextEncodingTest, NamesShowAsUtf8ElseAsGbk) {
    EXPECT_EQ(DisplayName("cet4 词汇"), "cet4 词汇");
    EXPECT_EQ(DisplayName("\xB3\xF5\xD6\xD0"), "初中");
    EXPECT_EQ(DisplayName("a\xFF"), "a\xEF\xBF\xBD");  // neither: the bad byte is marked
}

TEST(TextEncodingTest, StrictDecodingRejectsBrokenBytes) {
    EXPECT_FALSE(GbkToUtf8("\xB9").has_value());       // truncated double-byte character
    EXPECT_FALSE(GbkToUtf8("ab\xFF\xFF").has_value());  // not GB18030
    EXPECT_EQ(GbkToUtf8(""), "");
}

TEST(TextEncodingTest, Utf8Validation) {
    struct Case {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"plain", true},           {"\xE8\x8B\xB9\xE6\x9E\x9C", true},  // 苹果
        {"\xC0\xAF", false},       // overlong '/'
        {"\xED\xA0\x80", false},   // surrogate
        {"\xE8\x8B", false},       // truncated
        {"\xC9\x99", true},        // ə
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

}  // namespace lintora

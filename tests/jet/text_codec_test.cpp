/*
 * Tests the Jet 4 text codec. DecodeText turns stored bytes into UTF-8: plain UTF-16LE, or the
 * compressed form after an FF FE prefix. EncodeText picks the stored form, and
 * EncodeTextCompressed forces the compressed one.
 */
#include "jet/format/text_codec.h"

#include <gtest/gtest.h>

namespace lintora::jet {
namespace {

// Builds a string from integer bytes so cases can hold NUL and high bytes.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s.push_back(static_cast<char>(c));
    return s;
}

// A failed decode is returned as its message in angle brackets, so errors sit in the same case
// table as results.
std::string Decode(const std::string& stored) {
    std::string out;
    Status s = DecodeText(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()),
        &out);
    return s.ok() ? out : "<" + s.message() + ">";
}

// After FF FE each byte is one character (61 62 63 gives "abc"), and a 00 byte toggles to two-byte
// little-endian units and back: 61 00 2D 4E 00 62 gives "a", 中, "b".
TEST(TextCodecTest, DecodesPlainAndCompressedForms) {
    struct Case {
        std::string stored;
        std::string utf8;
    } cases[] = {
        {Bytes({0x31, 0x00}), "1"},
        {Bytes({0x20, 0x5F, 0x09, 0x4E}), "张三"},
        {Bytes({0xFF, 0xFE, 0x61, 0x62, 0x63}), "abc"},
        // one-byte, switch to two-byte for 站点, end in two-byte mode
        {Bytes({0xFF, 0xFE, 0x65, 0x57, 0x00, 0xD9, 0x7A, 0xB9, 0x70}), "eW站点"},
        // switch there and back
        {Bytes({0xFF, 0xFE, 0x61, 0x00, 0x2D, 0x4E, 0x00, 0x62}), "a中b"},
        {Bytes({0xFF, 0xFE, 0xE9}), "é"},
        {Bytes({0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80"},  // surrogate pair
        {Bytes({0x00, 0xD8}), "\xEF\xBF\xBD"},                  // lone surrogate
        {"", ""},
        {Bytes({0x31, 0x00, 0x32}), "<text value has an odd length (3 bytes)>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decode(c.stored), c.utf8);
}

// Compression is chosen only when it saves bytes. "ab" is 4 bytes plain and 2+2 compressed, so it
// stays plain; "abc" is 6 against 5, so it is compressed. Passing false forces plain. 一 cannot be
// written compressed (see below), so "一abc" stays plain.
TEST(TextCodecTest, EncodesCompressedOnlyWhenShorterAndRepresentable) {
    struct Case {
        std::string utf8;
        bool allow;
        std::string stored;
    } cases[] = {
        {"1", true, Bytes({0x31, 0x00})},  // compression would not save anything
        {"ab", true, Bytes({0x61, 0x00, 0x62, 0x00})},
        {"abc", true, Bytes({0xFF, 0xFE, 0x61, 0x62, 0x63})},
        {"abc", false, Bytes({0x61, 0x00, 0x62, 0x00, 0x63, 0x00})},
        {"中文", true, Bytes({0x2D, 0x4E, 0x87, 0x65})},
        {"一abc", true, Bytes({0x00, 0x4E, 0x61, 0x00, 0x62, 0x00, 0x63, 0x00})},  // 4E00
        {"abc中de", true,
         Bytes({0xFF, 0xFE, 0x61, 0x62, 0x63, 0x00, 0x2D, 0x4E, 0x00, 0x64, 0x65})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::string stored;
        ASSERT_TRUE(EncodeText(c.utf8, c.allow, &stored).ok());
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(Decode(stored), c.utf8);
    }
    std::string stored;
    // A truncated UTF-8 sequence and an encoded surrogate are both rejected as invalid input.
    EXPECT_TRUE(EncodeText("\xC3", true, &stored).IsInvalidArgument());
    EXPECT_TRUE(EncodeText("\xED\xA0\x80", true, &stored).IsInvalidArgument());  // surrogate
    // The forced form is used even where it is longer: "1" becomes 3 bytes instead of 2.
    EXPECT_TRUE(EncodeTextCompressed("1", &stored).ok());
    EXPECT_EQ(stored, Bytes({0xFF, 0xFE, 0x31}));
    EXPECT_TRUE(EncodeTextCompressed("一", &stored).IsNotSupported());
    // Counts UTF-16 units: "a" 1 and 中 1, plus 2 for the surrogate pair, gives 4.
    EXPECT_EQ(Utf16Length("a中\xF0\x9F\x98\x80"), 4);
}

}  // namespace
}  // namespace lintora::jet

// How definitions are read in Mandarin: whole words from a word list, parts of speech in
// Chinese, letters spelled, numbers and pauses.
#include "speech/mandarin_reading.h"

#include <gtest/gtest.h>

#include "speech/definition_speech.h"
#include "speech/pinyin_dictionary.h"

namespace lintora::speech {
namespace {

using Kind = SpokenPiece::Kind;

// A few entries in the word list's own form: traditional characters, weights on polyphones,
// a word listed with and without its neutral tone.
constexpr std::string_view kWordList =
    "# Rime dictionary\n---\nname: test\n...\n\n"
    "行\thang2\t10%\n行\txing2\t90%\n銀\tyin2\n銀行\tyin2 hang2\n走\tzou3\n行走\txing2 zou3\n"
    "的\tde5\t98%\n的\tdi4\t2%\n東\tdong1\n西\txi1\n東西\tdong1 xi1\n東西\tdong1 xi5\n"
    "名\tming2\n詞\tci2\n動\tdong4\n綠\tlv4\n光\tguang1\n盤\tpan2\n三\tsan1\n個\tge4\n";

PinyinDictionary TestDictionary() {
    PinyinDictionary dictionary;
    dictionary.Parse(kWordList);
    return dictionary;
}

TEST(PinyinDictionaryTest, HeaviestReadingWinsAndNeutralVariantsArePreferred) {
    const PinyinDictionary dictionary = TestDictionary();
    EXPECT_EQ(dictionary.Reading("行"), "xing2");
    EXPECT_EQ(dictionary.Reading("的"), "de5");
    EXPECT_EQ(dictionary.Reading("東西"), "dong1 xi5");
    EXPECT_EQ(dictionary.Reading("银行"), "") << "simplified forms are looked up converted";
    EXPECT_EQ(dictionary.longest_word(), 2u);
}

TEST(MandarinReadingTest, DefinitionsAsTheyAreRead) {
    const PinyinDictionary dictionary = TestDictionary();
    const struct {
        std::string_view definition;
        std::string_view reading;
    } cases[] = {
        {"行", "xing2"},                        // a single character: its usual reading
        {"银行", "yin2 hang2"},                 // a polyphone decided by its word
        {"n. 行走", "ming2 ci2 , xing2 zou3"},  // part of speech in Chinese, then a pause
        {"v.东西", "dong4 ci2 , dong1 xi5"},    // the neutral tone of the word
        {"绿的", "lv4 de5"},                    // ü written v, 的 in the neutral tone
        {"n. CD光盘", "ming2 ci2 , C D guang1 pan2"},  // letters spelled
        {"3个", "san1 ge4"},                     // digits as Chinese numerals
        {"行；走，行、走…", "xing2 , zou3 , xing2 , zou3"},  // punctuation as pauses
        {"；行；", "xing2"},                     // no pause at either end
        {"A. 行", "A , xing2"},                 // capitals are letters, not parts of speech
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PiecesLine(ReadDefinitionAloud(c.definition, &dictionary)), c.reading)
            << c.definition;
    }
}

TEST(MandarinReadingTest, PiecesTellTheVoicesApart) {
    const PinyinDictionary dictionary = TestDictionary();
    EXPECT_EQ(ReadDefinitionAloud("n. DNA 龘", &dictionary),
              (std::vector<SpokenPiece>{{Kind::kPinyin, "ming2 ci2"},
                                        {Kind::kPause, ","},
                                        {Kind::kLetters, "D N A"},
                                        {Kind::kHanzi, "龘"}}));
    // Without a word list the characters go to the Mandarin voice as they are.
    EXPECT_EQ(ReadDefinitionAloud("银行", nullptr),
              (std::vector<SpokenPiece>{{Kind::kHanzi, "银 行"}}));
}

// With Debian's word list: the readings a learner hears for everyday definitions.
TEST(MandarinReadingTest, TheInstalledWordListReadsCommonDefinitions) {
    if (InstalledPinyinDictionary() == nullptr) {
        GTEST_SKIP() << "rime-data-terra-pinyin is not installed";
    }
    const struct {
        std::string_view definition;
        std::string_view reading;
    } cases[] = {
        {"n. 苹果", "ming2 ci2 , ping2 guo3"},
        {"n. 银行；河岸", "ming2 ci2 , yin2 hang2 , he2 an4"},
        {"v. 成长；行走", "dong4 ci2 , cheng2 zhang3 , xing2 zou3"},
        {"adj. 重要的", "xing2 rong2 ci2 , zhong4 yao4 de5"},
        {"n. 头发", "ming2 ci2 , tou2 fa5"},
        {"vt. 觉得；睡觉", "ji2 wu4 dong4 ci2 , jue2 de5 , shui4 jiao4"},
        {"n. 音乐；快乐", "ming2 ci2 , yin1 yue4 , kuai4 le4"},
        {"n. 女儿", "ming2 ci2 , nv3 er2"},
    };
    for (const auto& c : cases) EXPECT_EQ(DefinitionReading(c.definition), c.reading) << c.definition;
}

}  // namespace
}  // namespace lintora::speech

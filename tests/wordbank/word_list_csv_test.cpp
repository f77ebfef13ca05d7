#include "wordbank/word_list_csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QString>
#include <iterator>
#include <string>
#include <vector>

#include "common/text_encoding.h"
#include "wordbank/word_list_kde_text.h"
#include "word_expectations.h"

namespace lintora::wordbank {
namespace {

using ::testing::HasSubstr;

Status Parse(const std::string& bytes, std::vector<Word>* words) {
    return ParseWordList(bytes, "words.csv", words);
}

// The same list in the three encodings a learner's file may come in.  GBK cannot hold IPA, so
// lists from older tools carry the legacy codes, which are kept as they are.
TEST(WordListCsvTest, ReadsUtf8WithAndWithoutBomAndGbk) {
    const std::string text =
        "单词,音标,释义,过滤\r\n"
        "apple,5Apl,n. 苹果,1\r\n"
        "book,bJk,\"n. 书；v. 预订\",\r\n"
        "China,,n. 中国,0\r\n";
    const std::vector<Word> expected = {
        {1, "apple", "5Apl", "n. 苹果", "1"},
        {2, "book", "bJk", "n. 书；v. 预订", "0"},
        {3, "China", "", "n. 中国", "0"},
    };
    bool lossy = true;
    const std::string gbk = Utf8ToGbk(text, &lossy);
    ASSERT_FALSE(lossy);
    for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text, gbk}) {
        std::vector<Word> words;
        ASSERT_TRUE(Parse(bytes, &words).ok()) << Parse(bytes, &words).ToString();
        ExpectWords(words, expected);
    }
}

TEST(WordListCsvTest, AcceptsHeaderVariantsTabsAndNoHeader) {
    const std::vector<Word> expected = {
        {1, "apple", "5Apl", "n. 苹果", "0"},
        {2, "egg", "eg", "n. 蛋", "1"},
    };
    const std::string inputs[] = {
        // No header: word, phonetic, definition, [flag].
        "apple,ˈæpl,n. 苹果\negg,eg,n. 蛋,1\n",
        // English names in another order, any case, synonyms.
        "Meaning,WORD,IPA,New\nn. 苹果,apple,ˈæpl,\nn. 蛋,egg,eg,1\n",
        // Tab-separated with a Chinese header including the serial.
        "序号\t单词\t音标\t释义\t过滤\n1\tapple\tˈæpl\tn. 苹果\t0\n2\tegg\teg\tn. 蛋\t1\n",
    };
    for (size_t k = 0; k < std::size(inputs); ++k) {
        std::vector<Word> words;
        const Status s = Parse(inputs[k], &words);
        ASSERT_TRUE(s.ok()) << "input " << k << ": " << s.ToString();
        ExpectWords(words, expected);
    }
    // Blank lines, spaces around unquoted fields, trailing delimiters.
    std::vector<Word> words;
    ASSERT_TRUE(Parse("\r\n apple , ˈæpl , n. 苹果 ,\r\n\r\negg,eg,n. 蛋,1,\r\n", &words).ok());
    ExpectWords(words, expected);
    // A first row with one column name is a word, not a header.
    ASSERT_TRUE(Parse("word,wɜːd,n. 单词\n", &words).ok());
    ExpectWords(words, {{1, "word", "w\\:d", "n. 单词", "0"}});
}

TEST(WordListCsvTest, HonoursQuoting) {
    const std::string text =
        "word,phonetic,definition\r\n"
        "\"say \"\"hi\"\"\",,\"int. 你好, 嗨\"\r\n"
        "\" spaced \", \"ˈæpl\" ,\"第一行\r\n第二行\nend\"\r\n"
        "after,,x\r\n";
    std::vector<Word> words;
    ASSERT_TRUE(Parse(text, &words).ok());
    ExpectWords(words, {
                           {1, "say \"hi\"", "", "int. 你好, 嗨", "0"},
                           {2, " spaced ", "5Apl", "第一行\r\n第二行\nend", "0"},
                           {3, "after", "", "x", "0"},
                       });
}

TEST(WordListCsvTest, TakesSerialsFromTheFileOrNumbersTheWords) {
    std::vector<Word> words;
    ASSERT_TRUE(Parse("word,serial,definition\nb,20,x\na,7,y\n", &words).ok());
    ExpectWords(words, {{20, "b", "", "x", "0"}, {7, "a", "", "y", "0"}});
    // An empty serial column counts as no serials.
    ASSERT_TRUE(Parse("a,,x,0,\nb,,y,1,\n", &words).ok());
    ExpectWords(words, {{1, "a", "", "x", "0"}, {2, "b", "", "y", "1"}});
}

// Every bad row is reported in one message, with line numbers counted in the file (a quoted
// field spanning lines moves the later numbers), and nothing is returned.
TEST(WordListCsvTest, ReportsAllBadRowsWithTheirLines) {
    const std::string text =
        "单词,音标,释义,过滤,序号\n"   // 1
        "good,gJd,adj. 好的,0,1\n"     // 2
        ",,n. 无词,0,2\n"              // 3: empty word
        "multi,,\"两行\n释义\",0,3\n"  // 4-5: fine
        "bad,,x,2,4\n"                 // 6: flag
        "dup,,x,1,3\n"                 // 7: serial used twice
        "neg,,x,0,-5\n"                // 8: serial
        "big,,x,0,2147483648\n"        // 9: serial too large
        "short,x\n"                    // 10: too few fields
        "\n"                           // 11: blank, skipped
        "ok,,x,0,9\n";                 // 12
    std::vector<Word> words = {{1, "left", "", "", "0"}};
    const Status s = Parse(text, &words);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.IsInvalidArgument());
    EXPECT_TRUE(words.empty());
    const std::string& m = s.message();
    EXPECT_THAT(m, HasSubstr("words.csv: 6 problems, nothing imported"));
    EXPECT_THAT(m, HasSubstr("words.csv line 3: word is empty"));
    EXPECT_THAT(m, HasSubstr("words.csv line 6: flag must be 0 or 1 (found \"2\")"));
    EXPECT_THAT(m, HasSubstr("words.csv line 7: serial 3 is used twice"));
    EXPECT_THAT(m, HasSubstr("words.csv line 8: serial must be a whole number"));
    EXPECT_THAT(m, HasSubstr("words.csv line 9: serial must be a whole number"));
    EXPECT_THAT(m, HasSubstr("words.csv line 10: expected 5 fields, found 2"));
    EXPECT_EQ(m.find('\n'), std::string::npos) << "one line for command-line tools";

    // A file full of bad rows gives a bounded message.
    std::string many;
    for (int k = 0; k < 80; ++k) many += "w,,x,9\n";
    ASSERT_FALSE(Parse(many, &words).ok());
    EXPECT_THAT(Parse(many, &words).message(), HasSubstr("; and 30 more"));
}

TEST(WordListCsvTest, RejectsFilesItCannotRead) {
    const struct {
        std::string bytes;
        std::string message;
    } kCases[] = {
        {"", "words.csv: holds no words"},
        {"word,phonetic,definition\r\n\r\n", "words.csv: holds no words"},
        {"a,,x\nb,,\"never closed\nc,,y\n", "words.csv line 2: quoted field is never closed"},
        {"a,,\"x\"y\n", "words.csv line 1: unexpected text after a closing quote"},
        {"单词,释义,备注\na,x,y\n", "words.csv line 1: unknown column \"备注\""},
        {"phonetic,definition\nx,y\n", "words.csv line 1: the header has no word column"},
        {"word,单词,definition\na,b,c\n", "words.csv line 1: column \"单词\" appears twice"},
        {"a,,x,0,1\nb,,y,0,\n", "words.csv: serial is given for 1 of 2 words"},
        {"a;ˈæpl;x\n", "words.csv line 1: expected 3 to 5 fields"},
    };
    for (const auto& c : kCases) {
        std::vector<Word> words;
        const Status s = Parse(c.bytes, &words);
        EXPECT_FALSE(s.ok()) << c.message;
        EXPECT_THAT(s.message(), HasSubstr(c.message));
        EXPECT_TRUE(words.empty());
    }
}

// Lists come in the encoding they were written in.  Many short GBK texts are valid UTF-8 too
// (猫 C3 A8 reads "è", 水 CB AE "ˮ"): the reading with Chinese in the definitions wins, and a
// UTF-8 byte-order mark decides.
TEST(WordListCsvTest, ReadsListsInTheEncodingTheyWereWrittenIn) {
    const std::string five = "cat,,n. 猫\nwater,,n. 水\nhill,,n. 山\nhead,,n. 头\nroad,,n. 路\n";
    const auto utf16 = [](const std::string& utf8, bool big_endian) {
        std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t unit : QString::fromStdString(utf8).toStdU16String()) {
            const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
            bytes += big_endian ? std::string{hi, lo} : std::string{lo, hi};
        }
        return bytes;
    };
    const struct {
        std::string bytes;
        std::vector<std::string> definitions;
    } kCases[] = {
        {Utf8ToGbk(five), {"n. 猫", "n. 水", "n. 山", "n. 头", "n. 路"}},
        {Utf8ToGbk("单词,音标,释义\ncat,,n. 猫\n"), {"n. 猫"}},
        {Utf8ToGbk("Title:\t动物\nAuthor:\t\ncat\tn. 猫\n"), {"n. 猫"}},
        {five, {"n. 猫", "n. 水", "n. 山", "n. 头", "n. 路"}},
        // IPA is no Chinese: a UTF-8 list of phonetics alone stays UTF-8.
        {"apple,ˈæpl,fruit\nhot,hɒt,warm\n", {"fruit", "warm"}},
        {"\xEF\xBB\xBF" + Utf8ToGbk("cat,,n. 猫\n"), {"n. è"}},
        {utf16("cat,kæt,n. 猫\r\nwater,,n. 水\r\n", false), {"n. 猫", "n. 水"}},
        {utf16("cat,kæt,n. 猫\r\nwater,,n. 水\r\n", true), {"n. 猫", "n. 水"}},
    };
    for (const auto& c : kCases) {
        std::vector<Word> words;
        const Status s = Parse(c.bytes, &words);
        ASSERT_TRUE(s.ok()) << c.definitions[0] << ": " << s.ToString();
        std::vector<std::string> definitions;
        for (const Word& w : words) definitions.push_back(w.definition);
        EXPECT_EQ(definitions, c.definitions);
    }
}

// What a list holds is imported as it is, or the lines that stop it are named by file line:
// a line in another encoding than the rest (both ways), a lone surrogate, a NUL byte, a word
// broken over lines.
TEST(WordListCsvTest, NamesTheFileLinesThatCannotBeImportedAsTheyAre) {
    const std::string gbk_line = Utf8ToGbk("中国,,n. 中国") + "\n";
    const std::string short_gbk_line = Utf8ToGbk("cat,,n. 猫") + "\n";  // valid UTF-8 too
    const std::string utf8 = "apple,ˈæpl,n. 苹果\nbook,,n. 书\n";
    std::u16string lone = u"a,,x\r\nb,,?\r\n";
    lone[lone.find(u'?')] = 0xDC00;
    std::string lone_bytes = "\xFF\xFE";
    for (const char16_t unit : lone) {
        lone_bytes += static_cast<char>(unit & 0xFF);
        lone_bytes += static_cast<char>(unit >> 8);
    }
    const struct {
        std::string bytes;
        std::vector<std::string> messages;
    } kCases[] = {
        // A UTF-8 list with a line pasted from a GBK one: reading it all as GBK would garble
        // every other line.
        {"word,phonetic,definition\n" + utf8 + gbk_line,
         {"words.csv: 1 problem, nothing imported",
          "words.csv line 4: in GBK, while the rest of the file is UTF-8"}},
        {utf8 + short_gbk_line + "cat,kæt,n. 猫\n",
         {"words.csv line 3: in GBK, while the rest of the file is UTF-8"}},
        // As many lines each way: the first line's encoding is the file's.
        {gbk_line + utf8 + gbk_line,
         {"words.csv: 2 problems", "words.csv line 2: in UTF-8", "words.csv line 3: in UTF-8"}},
        // The other way: a GBK list with a line from a UTF-8 one.
        {Utf8ToGbk("单词,音标,释义\napple,,n. 苹果\n") + "book,,n. 书\n" + gbk_line,
         {"words.csv: 1 problem", "words.csv line 3: in UTF-8, while the rest of the file is GBK"}},
        {"a,,x\nb,,\xFF\xFE\n", {"words.csv line 2: text is neither UTF-8 nor GBK/GB18030"}},
        // GBK bytes after a UTF-8 byte-order mark: the mark decides, so this is an error.
        {"\xEF\xBB\xBF" + utf8 + gbk_line,
         {"words.csv line 3: not valid UTF-8 although the file starts with a UTF-8 byte-order "
          "mark"}},
        // Lone surrogates: written as UTF-8 by a converter that met one, or in UTF-16.
        {"a,,x\nb,,\xED\xA0\x80\n",
         {"words.csv line 2: holds a lone UTF-16 surrogate written as UTF-8"}},
        {lone_bytes, {"words.csv line 2: not valid UTF-16 (a lone surrogate"}},
        // A NUL byte is found by its line in the file, after a definition that spans two.
        {"multi,,\"两行\n释义\"\nb" + std::string(1, '\0') + "ad,,x\n",
         {"words.csv line 3: word contains a NUL byte"}},
        {"good,,x\nbad,,\"def" + std::string(1, '\0') + "\"\n",
         {"words.csv line 2: definition contains a NUL byte"}},
        {"good,,x\n\"two\nlines\",,y\n", {"words.csv line 2: word must be on one line"}},
    };
    for (const auto& c : kCases) {
        std::vector<Word> words;
        const Status s = Parse(c.bytes, &words);
        EXPECT_FALSE(s.ok()) << c.messages[0];
        for (const std::string& m : c.messages) EXPECT_THAT(s.message(), HasSubstr(m));
        EXPECT_EQ(s.message().find('\n'), std::string::npos) << "one line";
        EXPECT_TRUE(words.empty());
    }

    // Wholly GBK, with only ASCII in some lines, stays accepted; so do definitions over lines.
    std::vector<Word> words;
    ASSERT_TRUE(Parse("apple,,n. x\n" + gbk_line, &words).ok());
    EXPECT_EQ(words[1].definition, "n. 中国");
    ASSERT_TRUE(Parse(Utf8ToGbk("a,,\"第一行\r\n第二行\nend\"\r\n"), &words).ok());
    EXPECT_EQ(words[0].definition, "第一行\r\n第二行\nend");
}

// The text forms KDE's trainers and spreadsheets write: two columns, tabs, the trainers' title
// lines (translated on a Chinese desktop) and their unfilled rows.
TEST(WordListCsvTest, ReadsTwoColumnListsAndTheTrainersTextForm) {
    const std::vector<Word> expected = {
        {1, "apple", "", "n. 苹果", "0"},
        {2, "book", "", "n. 书", "0"},
    };
    const std::string inputs[] = {
        "Title:\tFruit\nAuthor:\t\napple\tn. 苹果\nbook\tn. 书\n\t\n\t\n",
        "标题：\t水果\n作者：\t李明\napple\tn. 苹果\nbook\tn. 书\n",
        "標題：\t水果\r\n作者：\t\r\napple\tn. 苹果\r\nbook\tn. 书\r\n",
        "apple,n. 苹果\nbook,n. 书\n",
        "apple\tn. 苹果\t\nbook\tn. 书\t\n",
        "单词\t释义\napple\tn. 苹果\nbook\tn. 书\n",
    };
    for (const std::string& input : inputs) {
        std::vector<Word> words;
        const Status s = Parse(input, &words);
        ASSERT_TRUE(s.ok()) << input << ": " << s.ToString();
        ExpectWords(words, expected);
    }
    // The first row sets the layout; a row that does not fit it is named.
    std::vector<Word> words;
    EXPECT_THAT(Parse("apple\tn. 苹果\nbook\tbʊk\tn. 书\n", &words).message(),
                HasSubstr("words.csv line 2: expected 2 fields (word, definition) as in the "
                          "list's first row, found 3"));
    // A title line further down is a word like any other.
    ASSERT_TRUE(Parse("apple\tn. 苹果\nTitle:\tx\n", &words).ok());
    EXPECT_EQ(words[1].word, "Title:");
}

// The text form for the trainers: title lines, then word<TAB>definition a line; what the form
// cannot hold (tabs and line breaks in a field) is flattened and counted.
TEST(WordListCsvTest, WritesTheTrainersTextFormThatReadsBack) {
    const std::vector<Word> words = {
        {3, "apple", "5Apl", "n. 苹果", "1"},
        {7, "book", "", "n. 书\r\nv. 预订", "0"},
        {9, "tab\there", "", "", "0"},
    };
    int32_t flattened = -1;
    const std::string text = FormatKdeTextList(words, "四级 词汇", &flattened);
    EXPECT_EQ(text,
              "Title:\t四级 词汇\nAuthor:\t\napple\tn. 苹果\nbook\tn. 书 v. 预订\ntab here\t\n");
    EXPECT_EQ(flattened, 2);
    std::vector<Word> back;
    ASSERT_TRUE(Parse(text, &back).ok());
    ExpectWords(back, {{1, "apple", "", "n. 苹果", "0"},
                       {2, "book", "", "n. 书 v. 预订", "0"},
                       {3, "tab here", "", "", "0"}});
}

// A phonetic becomes legacy codes only when the codes read back as the very same text; any other
// is kept as the Unicode text it was, so nothing the learner typed is silently changed.
TEST(WordListCsvTest, PhoneticIsStoredAsCodesOnlyWhenTheyReadBackExactly) {
    const struct {
        std::string imported;
        std::string stored;
        std::string exported;
    } kCases[] = {
        {"ˈæpl", "5Apl", "ˈæpl"},  // every sound has a code that reads back as itself
        {"hɒt", "hɒt", "hɒt"},     // ɒ has no code of its own: the nearest reads back as ɔ
        {"5Apl", "5Apl", "ˈæpl"},  // already legacy codes
        {"", "", ""},
    };
    for (const auto& c : kCases) {
        std::vector<Word> words;
        const Status s = Parse("w," + c.imported + ",x\n", &words);
        ASSERT_TRUE(s.ok()) << s.ToString();
        EXPECT_EQ(words[0].phonetic, c.stored) << c.imported;
        // The export shows it in Unicode, and reads back to the same stored value.
        const std::string csv = FormatWordListCsv(words);
        EXPECT_THAT(csv, HasSubstr("\r\nw," + c.exported + ",x,"));
        std::vector<Word> back;
        ASSERT_TRUE(Parse(csv, &back).ok());
        EXPECT_EQ(back[0].phonetic, c.stored);
    }
}

TEST(WordListCsvTest, ExportReadsBackToTheSameWords) {
    const std::vector<Word> words = {
        {3, "apple", "5Apl", "n. 苹果", "0"},
        {1, "say \"hi\"", "", "int. 你好, 嗨", "1"},
        {2, " lead", "li:d", "第一行\r\n第二行", "0"},
        {10, "tab\there", "7IntE5nAFEnl", "x,y", "0"},
        // Codes that show the same as another code are written as codes, so they survive.
        {11, "whole", "9hJl; `houl", "adj. 全部的", "0"},
        // A value stored as IPA with a sound the font lacks stays IPA.
        {12, "run", "ˈɹʌn", "v. 跑", "1"},
    };
    const std::string csv = FormatWordListCsv(words);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n") + 2), "word,phonetic,definition,flag,serial\r\n");
    EXPECT_THAT(csv, HasSubstr("\r\napple,ˈæpl,n. 苹果,0,3\r\n"));
    EXPECT_THAT(csv, HasSubstr("\r\n\"say \"\"hi\"\"\",,\"int. 你好, 嗨\",1,1\r\n"));
    EXPECT_THAT(csv, HasSubstr("\r\nwhole,9hJl; `houl,"));
    std::vector<Word> back;
    const Status s = Parse(csv, &back);
    ASSERT_TRUE(s.ok()) << s.ToString();
    ExpectWords(back, words);
}

}  // namespace
}  // namespace lintora::wordbank

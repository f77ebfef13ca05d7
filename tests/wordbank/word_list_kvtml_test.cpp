/*
 * Tests ParseKvtml and FormatKvtml on KVTML 2.0 documents assembled from string helpers (Kvtml,
 * Identifier) and compared field by field with ExpectWords. Two tests read the lists installed
 * with KDE's data, skipping when it is absent, and check them against ListedWords, a regex reading
 * of the markup that does not share the parser. The rest cover which identifier supplies word and
 * definition, declared encodings, entity handling, deep nesting, the shapes the trainers save,
 * error messages that name lines, entries and columns, and export round trips.
 */
#include "wordbank/word_list_kvtml.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/text_encoding.h"
#include "word_expectations.h"

namespace lintora::wordbank {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Binary mode keeps the file's bytes untouched, so the encoding checks see what is really stored.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The caller's words are moved into the list before parsing, so a test can prefill them and check
// what a failed parse leaves; they are moved back whatever the status.
Status Parse(const std::string& xml, std::vector<Word>* words, KvtmlLanguages languages = {}) {
    WordList list;
    list.words = std::move(*words);
    const Status s = ParseKvtml(xml, "list.kvtml", languages, &list);
    *words = std::move(list.words);
    return s;
}

// A KVTML 2.0 document with the given <identifier> and <entry> elements.
std::string Kvtml(const std::string& identifiers, const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
           "<kvtml version=\"2.0\">\n"
           " <information><title>t</title></information>\n"
           " <identifiers>" +
           identifiers +
           "</identifiers>\n"
           " <entries>" +
           entries +
           "</entries>\n"
           "</kvtml>\n";
}

// The <name> element is written only when a name is given, so an identifier can be known by its
// locale alone.
std::string Identifier(int id, const std::string& locale, const std::string& name = "") {
    return "<identifier id=\"" + std::to_string(id) + "\">" +
           (name.empty() ? "" : "<name>" + name + "</name>") + "<locale>" + locale +
           "</locale></identifier>";
}

// Replaces the five predefined entities, &amp; last, so an escaped "&amp;lt;" becomes "&lt;" and
// not "<".
std::string Unescape(std::string t) {
    for (const auto& [entity, c] : {std::pair{"&lt;", "<"},
                                    {"&gt;", ">"},
                                    {"&quot;", "\""},
                                    {"&apos;", "'"},
                                    {"&amp;", "&"}}) {
        for (size_t at; (at = t.find(entity)) != std::string::npos;) {
            t.replace(at, std::string(entity).size(), c);
        }
    }
    return t;
}

// The words of KDE's own lists as their markup shows them, found without an XML parser: per
// entry, the text and comment of its first translation and whether it is marked.
std::vector<Word> ListedWords(const std::string& xml) {
    // [^<]* stops at the first tag, so a text holding markup or CDATA does not match and the field
    // stays empty.
    const std::regex text("<text>([^<]*)</text>"), comment("<comment>([^<]*)</comment>");
    std::vector<Word> words;
    for (size_t at = xml.find("<entry "); at != std::string::npos;) {
        // For the last entry next is npos, and substr then takes the rest of the document.
        const size_t next = xml.find("<entry ", at + 1);
        const std::string entry = xml.substr(at, next - at);
        // Text and comment come from the first translation only, which in the one-language English
        // lists is the word with its definition in the comment.
        const std::string first = entry.substr(0, entry.find("</translation>"));
        std::smatch m;
        Word w;
        // Serials 1, 2, 3 follow entry order; ExpectWords then requires the parser to number the
        // words the same way.
        w.serial = static_cast<int32_t>(words.size() + 1);
        if (std::regex_search(first, m, text)) w.word = Unescape(m[1]);
        if (std::regex_search(first, m, comment)) w.definition = Unescape(m[1]);
        // The mark is looked for anywhere in the entry, not only in its first translation.
        w.flag = entry.find("<inquery>true</inquery>") != std::string::npos ? "1" : "0";
        words.push_back(w);
        at = next;
    }
    return words;
}

// KDE's shipped English lists (one language, the definition in each comment) come in whole.
TEST(WordListKvtmlTest, ReadsEveryEnglishListShippedWithKde) {
    const fs::path root = "/usr/share/apps/kvtml";
    // Skips instead of failing where KDE's data is not installed.
    if (!fs::is_directory(root / "en")) GTEST_SKIP() << "kdeedu-kvtml-data is not installed";
    int files = 0;
    for (const char* language : {"en", "en_GB"}) {
        if (!fs::is_directory(root / language)) continue;
        for (const auto& item : fs::directory_iterator(root / language)) {
            if (item.path().extension() != ".kvtml") continue;
            ++files;
            const std::string xml = ReadFile(item.path());
            WordList list;
            const Status s = ParseKvtml(xml, item.path().filename().string(), {}, &list);
            ASSERT_TRUE(s.ok()) << item.path() << ": " << s.ToString();
            SCOPED_TRACE(item.path());
            ExpectWords(list.words, ListedWords(xml));
        }
    }
    // At least ten files across en and en_GB, so a run that found almost nothing still fails.
    EXPECT_GE(files, 10);
}

// Every KVTML 2.0 list KDE ships, in every language, comes in; some were saved with unfilled
// entries, which are left out and counted.  (KVTML 1 files are refused as such, and one file
// whose bytes are not in the encoding it declares is refused, naming the line.)
TEST(WordListKvtmlTest, ReadsEveryKvtml2ListShippedWithKde) {
    const fs::path root = "/usr/share/apps/kvtml";
    if (!fs::is_directory(root)) GTEST_SKIP() << "kdeedu-kvtml-data is not installed";
    int files = 0, with_empty_entries = 0;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (item.path().extension() != ".kvtml") continue;
        WordList list;
        const Status s = ParseKvtml(ReadFile(item.path()), item.path().filename().string(), {},
                                    &list);
        // KVTML 1 files (NotSupported) and files whose bytes break their declared encoding are
        // neither counted nor checked; every other file must parse.
        if (s.IsNotSupported() || s.message().find("not valid UTF-8") != std::string::npos) {
            continue;
        }
        ++files;
        EXPECT_TRUE(s.ok()) << item.path() << ": " << s.ToString();
        // Counts files with at least one unfilled entry; seven or more must be found.
        with_empty_entries += list.empty_entries > 0;
    }
    EXPECT_GE(files, 300);
    EXPECT_GE(with_empty_entries, 7);
}

TEST(WordListKvtmlTest, ReadsAnEnglishChineseListWithPronunciationsAndMarks) {
    // Chinese first, so the word language is found by its locale, not its place; entities,
    // character references and CDATA as XML defines them.
    const std::string xml = Kvtml(
        Identifier(0, "zh_CN", "中文") + Identifier(1, "en", "English"),
        "<entry id=\"0\"><inactive>false</inactive><inquery>false</inquery>"
        "<translation id=\"0\"><text>n. 苹果</text></translation>"
        "<translation id=\"1\"><text>apple</text><pronunciation>ˈæpl</pronunciation>"
        "</translation></entry>"
        "<entry id=\"1\"><inquery>true</inquery>"
        "<translation id=\"1\"><text>salt &amp; pepper</text>"
        "<pronunciation>sɔːlt</pronunciation><comment>not the definition</comment></translation>"
        "<translation id=\"0\"><text>&#x76D0;和胡椒 &lt;短语&gt;</text></translation></entry>"
        "<entry id=\"2\"><translation id=\"1\"><text><![CDATA[R&D]]></text></translation>"
        "<translation id=\"0\"><text>研发\n(缩写)</text></translation></entry>");
    std::vector<Word> words;
    const Status s = Parse(xml, &words);
    ASSERT_TRUE(s.ok()) << s.ToString();
    // The word comes from the en translation wherever it sits in the entry, its pronunciation is
    // stored as legacy codes (ˈæpl as 5Apl, sɔːlt as sC:lt), and with a second language present
    // the word's comment is not taken as the definition.
    ExpectWords(words, {
                           {1, "apple", "5Apl", "n. 苹果", "0"},
                           {2, "salt & pepper", "sC:lt", "盐和胡椒 <短语>", "1"},
                           {3, "R&D", "", "研发\n(缩写)", "0"},
                       });
}

// The bytes are decoded as the file's XML declaration or byte-order mark says, not guessed.
TEST(WordListKvtmlTest, ReadsTheEncodingTheFileDeclares) {
    // The same document under another declared encoding: Kvtml's UTF-8 declaration is cut off and
    // a new one put in front; the bytes stay UTF-8 until converted below.
    const auto document = [](const std::string& encoding) {
        return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n" +
               Kvtml(Identifier(0, "en") + Identifier(1, "zh_CN"),
                     "<entry id=\"0\"><translation id=\"0\"><text>café</text></translation>"
                     "<translation id=\"1\"><text>咖啡馆</text></translation></entry>")
                   .substr(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n").size());
    };
    // QString gives UTF-16 code units, whose bytes are copied after an FF FE byte-order mark.
    const std::u16string utf16 = QString::fromStdString(document("UTF-16")).toStdU16String();
    const std::string utf16_bytes =
        "\xFF\xFE" + std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
    // GBK and GB18030 documents are converted after their declaration names them; all four must
    // give café with 咖啡馆.
    for (const std::string& bytes : {document("UTF-8"), Utf8ToGbk(document("GBK")),
                                     Utf8ToGbk(document("GB18030")), utf16_bytes}) {
        std::vector<Word> words;
        const Status s = Parse(bytes, &words);
        ASSERT_TRUE(s.ok()) << s.ToString();
        ExpectWords(words, {{1, "café", "", "咖啡馆", "0"}});
    }
}

// Which identifier gives the word and which the definition, by locale or name.
TEST(WordListKvtmlTest, ChoosesWordAndDefinitionLanguages) {
    struct Case {
        std::string identifiers;
        KvtmlLanguages languages;
        std::string word, definition;
    };
    const std::string three = Identifier(0, "fr", "French") + Identifier(1, "de_DE", "German") +
                              Identifier(2, "en_US", "English");
    // KvtmlLanguages holds the word language and then the definition language, as the {"", "de"}
    // and {"DE-de", "fr"} rows show; an empty one leaves that choice to the file's identifiers.
    const Case cases[] = {
        // English–German: the German side is the definition.
        {Identifier(0, "en") + Identifier(1, "de"), {}, "w0", "w1"},
        {Identifier(0, "de", "German") + Identifier(1, "en_GB", "English"), {}, "w1", "w0"},
        // Names alone are enough.
        {Identifier(0, "", "中文") + Identifier(1, "", "English"), {}, "w1", "w0"},
        {Identifier(0, "xx", "English") + Identifier(1, "yy", "Chinese (Simplified)"),
         {},
         "w0",
         "w1"},
        // Chinese wins over the other languages; without English the first is the word.
        {three + Identifier(3, "zh_TW"), {}, "w2", "w3"},
        {Identifier(0, "fr") + Identifier(1, "de"), {}, "w0", "w1"},
        // More than two languages: the first other one, unless the options pick.
        {three, {}, "w2", "w0"},
        {three, {"", "de"}, "w2", "w1"},
        {three, {"DE-de", "fr"}, "w1", "w0"},
        // One language: the comment is the definition.
        {Identifier(0, "en"), {}, "w0", "c0"},
    };
    // Translation N's text is wN and translation 0 has comment c0, so the expected strings tell
    // which identifier or comment was picked.
    const std::string entry =
        "<entry id=\"0\"><translation id=\"0\"><text>w0</text><comment>c0</comment></translation>"
        "<translation id=\"1\"><text>w1</text></translation>"
        "<translation id=\"2\"><text>w2</text></translation>"
        "<translation id=\"3\"><text>w3</text></translation></entry>";
    for (const Case& c : cases) {
        std::vector<Word> words;
        const Status s = Parse(Kvtml(c.identifiers, entry), &words, c.languages);
        ASSERT_TRUE(s.ok()) << c.identifiers << ": " << s.ToString();
        // One entry per case, so exactly one word must come out.
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words[0].word, c.word) << c.identifiers;
        EXPECT_EQ(words[0].definition, c.definition) << c.identifiers;
    }
}

TEST(WordListKvtmlTest, NamesEveryEntryWithoutAWordByItsColumnAndReadsNothing) {
    const std::string xml = Kvtml(
        Identifier(0, "af_NA", "Column 1") + Identifier(1, "af_NA", "Column 2"),
        "<entry id=\"0\"><translation id=\"0\"><text>apple</text></translation></entry>"
        "<entry id=\"7\"><translation id=\"1\"><text>只有释义</text></translation></entry>"
        "<entry id=\"8\"><translation id=\"0\"><pronunciation>x</pronunciation>"
        "</translation></entry>"
        "<entry id=\"9\"><translation id=\"0\"><text>two\nlines</text></translation></entry>");
    // A prefilled word shows that a failed parse leaves the list empty instead of keeping old
    // words.
    std::vector<Word> words = {{1, "old", "", "", "0"}};
    const Status s = Parse(xml, &words);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(words.empty());
    // Entry 0 is fine; entry 7 has only the definition column, entry 8 a pronunciation but no
    // text, entry 9 a word over two lines.
    EXPECT_THAT(s.message(), HasSubstr("3 problems, nothing imported"));
    EXPECT_THAT(s.message(),
                HasSubstr("entry 7 (line 6): has no word: its \"Column 1\" column is empty"));
    EXPECT_THAT(s.message(), HasSubstr("entry 8 (line 6): has no word"));
    EXPECT_THAT(s.message(), HasSubstr("entry 9 (line 6): word must be on one line"));
    // The column is named by its <name>, never by its locale, here the same for both columns.
    EXPECT_THAT(s.message(), Not(HasSubstr("af_NA")));
    // The message stays on one line; in the next check, with unnamed identifiers, the empty
    // identifier 0 is called number 1, so places count from one.
    EXPECT_EQ(s.message().find('\n'), std::string::npos);
    // Without a name the column is named by its place.
    EXPECT_THAT(Parse(Kvtml(Identifier(0, "en") + Identifier(1, "zh"),
                            "<entry id=\"3\"><translation id=\"1\"><text>书</text>"
                            "</translation></entry>"),
                      &words)
                    .message(),
                HasSubstr("its number 1 column is empty"));
}

// The shapes KDE's trainers save: unfilled rows, pretty-printed texts, lessons in lessons, and
// a list of ours after their save (entries numbered anew, no <inquery>, serials in comments).
TEST(WordListKvtmlTest, ReadsTheShapesTheTrainersSave) {
    const auto entry = [](int id, const std::string& inside) {
        return "<entry id=\"" + std::to_string(id) + "\">" + inside + "</entry>";
    };
    // Translation 0 is the English word with an optional comment, translation 1 the Chinese
    // definition.
    const auto pair = [](const std::string& word, const std::string& comment,
                         const std::string& definition) {
        return "<translation id=\"0\"><text>" + word + "</text>" +
               (comment.empty() ? "" : "<comment>" + comment + "</comment>") +
               "</translation><translation id=\"1\"><text>" + definition +
               "</text></translation>";
    };
    // Both translations as empty elements: an unfilled row.
    const std::string blank = "<translation id=\"0\"/><translation id=\"1\"/>";
    // Entries 1, 4 and 8 are unfilled and give empty_entries 3; entry 2 is pretty-printed, so its
    // text and pronunciation are trimmed; serials come from comments of the form 序号 N, and entry 5
    // repeats 3, which entry 2 already holds.
    const std::string entries =
        entry(0, pair("cherry", "序号 20", "n. 樱桃")) + entry(1, blank) +
        entry(2, "<translation id=\"0\">\n      <text>\n        apple\n      </text>\n"
                 "      <comment>序号 3</comment>\n"
                 "      <pronunciation> ˈæpl </pronunciation>\n    </translation>\n"
                 "    <translation id=\"1\">\n      <text>\n  n. 苹果\n</text>\n"
                 "    </translation>") +
        entry(3, pair("new one", "", "新词")) + entry(4, "") +
        entry(5, pair("copied", "序号 3", "复制的行")) +
        entry(6, "<inquery>true</inquery>" + pair("old mark", "", "旧标记")) +
        entry(7, "<translation id=\"0\"><text xml:space=\"preserve\"> spaced </text>"
                 "<inquery>true</inquery></translation>") +
        entry(8, blank) + entry(9, "<inquery>false</inquery>" + pair("plain", "note", "普通"));
    // Entries 2 and 3 sit in 生词, 3 one level deeper, and come out marked; entry 9, also in 生词,
    // says <inquery>false</inquery> and stays unmarked, as does entry 0 in 生词 2.
    const std::string lessons =
        "<lessons><container><name>四级</name>"
        "<container><name>Unit 1</name><container><name>生词</name><entry id=\"2\"/>"
        "<container><name>deeper</name><entry id=\"3\"/></container></container>"
        "<entry id=\"9\"/></container>"
        "<container><name>生词 2</name><entry id=\"0\"/></container></container></lessons>";
    std::string xml = Kvtml(Identifier(0, "en", "English") + Identifier(1, "zh_CN", "Chinese"),
                            entries);
    // rfind finds the closing root tag, so the lessons go inside <kvtml> after <entries>.
    xml.insert(xml.rfind("</kvtml>"), lessons);
    WordList list;
    const Status s = ParseKvtml(xml, "list.kvtml", {}, &list);
    ASSERT_TRUE(s.ok()) << s.ToString();
    EXPECT_EQ(list.empty_entries, 3);
    // Apple keeps 3 and cherry 20; copied repeats 3 and loses it, so it and the entries without a
    // serial are numbered on from 21 in entry order, and the words come out in serial order; the
    // translation-level <inquery> marks " spaced ", whose spaces xml:space keeps.
    ExpectWords(list.words, {
                                {3, "apple", "5Apl", "n. 苹果", "1"},
                                {20, "cherry", "", "n. 樱桃", "0"},
                                {21, "new one", "", "新词", "1"},
                                {22, "copied", "", "复制的行", "0"},
                                {23, "old mark", "", "旧标记", "1"},
                                {24, " spaced ", "", "", "1"},
                                {25, "plain", "", "普通", "0"},
                            });
}

// Nesting of any depth is read without recursion: text, lessons and elements the reader skips.
TEST(WordListKvtmlTest, DeepNestingNeitherCrashesNorHangs) {
    // One depth used three ways: tags inside a word's text, inside an element the reader skips
    // (<example>), and nested lesson containers.
    constexpr int kDepth = 100000;
    std::string open, close;
    for (int k = 0; k < kDepth; ++k) {
        open += "<b>";
        close += "</b>";
    }
    // The <b> tags inside <text> are dropped and their text kept, so the word reads abc.
    const std::string word = "<entry id=\"0\"><translation id=\"0\"><text>a" + open + "b" +
                             close + "c</text></translation></entry>";
    const std::string skipped = "<entry id=\"1\"><translation id=\"0\"><text>d</text>"
                                "<example>" + open + close + "</example></translation></entry>";
    std::string containers;
    // Every container is named 生词, and entry 1 at the bottom comes out marked, so the marking
    // reaches through all levels.
    for (int k = 0; k < kDepth; ++k) containers += "<container><name>生词</name>";
    containers += "<entry id=\"1\"/>";
    for (int k = 0; k < kDepth; ++k) containers += "</container>";
    std::string xml = Kvtml(Identifier(0, "en"), word + skipped);
    xml.insert(xml.rfind("</kvtml>"), "<lessons>" + containers + "</lessons>");
    WordList list;
    const Status s = ParseKvtml(xml, "deep.kvtml", {}, &list);
    ASSERT_TRUE(s.ok()) << s.ToString();
    ExpectWords(list.words, {{1, "abc", "", "", "0"}, {2, "d", "", "", "1"}});
    // Cut off in the middle of it: an error, not a crash.
    EXPECT_THAT(ParseKvtml(xml.substr(0, xml.size() / 3), "deep.kvtml", {}, &list).message(),
                HasSubstr("not well-formed XML"));
}

// Entities the file does not define, or that would be read from elsewhere, are named and never
// resolved; the ones it defines in itself are read as XML says.
TEST(WordListKvtmlTest, NamesEntitiesItDoesNotRead) {
    const std::string doctype_external =
        "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n";
    const auto document = [](const std::string& doctype, const std::string& definition) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype +
               "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><locale>en</locale>"
               "</identifier><identifier id=\"1\"><locale>zh</locale></identifier>"
               "</identifiers><entries><entry id=\"0\"><translation id=\"0\"><text>w</text>"
               "</translation><translation id=\"1\"><text>" +
               definition + "</text></translation></entry></entries></kvtml>\n";
    };
    struct Case {
        std::string xml;
        std::string error;  // empty: reads, with the definition below
        std::string definition;
    };
    // With a DOCTYPE naming an external DTD an undefined entity is reported with its line; without
    // a DOCTYPE the message is worded otherwise; external entities are refused by naming their
    // system identifier whether SYSTEM or PUBLIC, even unused (&p; is declared but the text is
    // just x); an internal entity and a character reference resolve to n. 书；书.
    const Case cases[] = {
        {document(doctype_external, "n. &nbsp;书"), "line 3: the entity &nbsp; is not defined", ""},
        {document("", "n. &nbsp;书"), "Entity 'nbsp' not declared", ""},
        {document("<!DOCTYPE kvtml [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>\n",
                  "&secret;"),
         "the external entity &secret; (file:///etc/hostname) is declared", ""},
        {document("<!DOCTYPE kvtml [<!ENTITY p PUBLIC \"-//x//y\" \"http://example.org/e\">]>\n",
                  "x"),
         "the external entity &p; (http://example.org/e) is declared", ""},
        {document("<!DOCTYPE kvtml [<!ENTITY book \"n. 书\">]>\n", "&book;；&#x4E66;"), "",
         "n. 书；书"},
    };
    for (const Case& c : cases) {
        std::vector<Word> words;
        const Status s = Parse(c.xml, &words);
        if (c.error.empty()) {
            ASSERT_TRUE(s.ok()) << s.ToString();
            ASSERT_EQ(words.size(), 1u);
            EXPECT_EQ(words[0].definition, c.definition);
        } else {
            EXPECT_THAT(s.message(), HasSubstr(c.error)) << c.xml;
            EXPECT_TRUE(words.empty());
        }
    }
    // Entities that grow without end stop at the reader's limit.
    std::string laughs = "<!DOCTYPE kvtml [<!ENTITY l0 \"hahahahahahahahahaha\">";
    // Ten levels of ten references: l9 expands to 10^9 copies of l0's 20 characters, about
    // 2×10^10, so the parse must stop at the reader's limit instead of building it.
    for (int k = 1; k < 10; ++k) {
        laughs += "<!ENTITY l" + std::to_string(k) + " \"";
        for (int n = 0; n < 10; ++n) laughs += "&l" + std::to_string(k - 1) + ";";
        laughs += "\">";
    }
    std::vector<Word> words;
    EXPECT_FALSE(Parse(document(laughs + "]>\n", "&l9;"), &words).ok());
}

// Bytes that leave the file's encoding are named by their line: a UTF-16 surrogate without its
// partner, a byte that is not UTF-8 in a file that says it is.
TEST(WordListKvtmlTest, NamesTheLineWhereTheBytesLeaveTheFilesEncoding) {
    const std::string xml = Kvtml(Identifier(0, "en") + Identifier(1, "zh"),
                                  "\n<entry id=\"0\"><translation id=\"0\"><text>w</text>"
                                  "</translation><translation id=\"1\"><text>XY</text>"
                                  "</translation></entry>");
    // The declaration is rewritten to UTF-16 so that it agrees with the bytes written below.
    std::u16string utf16 = QString::fromStdString(xml).replace("UTF-8", "UTF-16").toStdU16String();
    // Only X becomes 0xD800, a high surrogate; Y after it is no low surrogate, so the unit stands
    // alone.
    utf16[utf16.find(u"XY")] = 0xD800;
    // Both byte orders must report the same line.
    for (const bool big_endian : {false, true}) {
        std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t unit : utf16) {
            const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
            bytes += big_endian ? std::string{hi, lo} : std::string{lo, hi};
        }
        std::vector<Word> words;
        EXPECT_THAT(Parse(bytes, &words).message(),
                    HasSubstr("list.kvtml line 7: not valid UTF-16 (a lone surrogate"));
    }
    // Written as a character reference in UTF-8.
    std::vector<Word> words;
    std::string referenced = xml;
    // The reference is well-formed syntax but names no character XML allows, so it is refused as
    // an invalid character reference.
    referenced.replace(referenced.find("XY"), 2, "&#xD800;");
    EXPECT_THAT(Parse(referenced, &words).message(),
                HasSubstr("list.kvtml line 7: not well-formed XML: Invalid character reference"));
    std::string latin1 = xml;
    // 0xF6 followed by Y is no valid UTF-8 sequence, in a file that declares UTF-8.
    latin1.replace(latin1.find("XY"), 2, "\xF6");
    EXPECT_THAT(Parse(latin1, &words).message(),
                HasSubstr("list.kvtml line 7: not valid UTF-8, the encoding the file declares"));
    latin1.erase(0, latin1.find('\n') + 1);  // no declaration: UTF-8 by default
    EXPECT_THAT(Parse(latin1, &words).message(),
                HasSubstr("list.kvtml line 6: not valid UTF-8, the encoding the file has by "
                          "default"));
}

TEST(WordListKvtmlTest, RejectsFilesThatAreNotKvtml2WithAReason) {
    const std::string entry =
        "<entry id=\"0\"><translation id=\"0\"><text>a</text></translation></entry>";
    // Not KVTML at all, another root, KVTML 1 (a <kvtml> without version 2.0), an unknown version,
    // a cut-off and a mistagged document, no identifiers, and no entries.
    const std::pair<std::string, std::string> cases[] = {
        {"word,phonetic,definition\napple,,苹果\n", "not a KVTML file"},
        {"", "not a KVTML file"},
        {"<html><body/></html>", "root element is <html>"},
        {"<?xml version=\"1.0\"?>\n<kvtml encoding=\"UTF-8\" cols=\"2\"><e><o>a</o></e></kvtml>",
         "KVTML version 1; only KVTML 2.0"},
        {"<kvtml version=\"3.0\"><entries/></kvtml>", "KVTML version 3.0"},
        {Kvtml(Identifier(0, "en"), entry).substr(0, 200), "not well-formed XML"},
        {Kvtml(Identifier(0, "en"), entry + "<entry id=\"1\"></entri>"), "not well-formed XML"},
        {Kvtml("", entry), "declares no languages"},
        {Kvtml(Identifier(0, "en"), ""), "holds no words"},
    };
    for (const auto& [xml, reason] : cases) {
        std::vector<Word> words;
        const Status s = Parse(xml, &words);
        EXPECT_FALSE(s.ok()) << xml;
        EXPECT_THAT(s.message(), HasSubstr(reason)) << xml;
        // Every message carries the file name passed to ParseKvtml.
        EXPECT_THAT(s.message(), HasSubstr("list.kvtml")) << xml;
        EXPECT_TRUE(words.empty());
    }
    std::vector<Word> words;
    // {"", "es"} asks for a definition language the file lacks; the message lists the locales it
    // has, in file order.
    const Status s =
        Parse(Kvtml(Identifier(0, "en") + Identifier(1, "de"), entry), &words, {"", "es"});
    EXPECT_THAT(s.message(), HasSubstr("no language with locale \"es\" for --definition-lang "
                                       "(the file has: en, de)"));
    // Word and definition may not be taken from the same language.
    EXPECT_THAT(Parse(Kvtml(Identifier(0, "en"), entry), &words, {"en", "en"}).message(),
                HasSubstr("the same language"));
}

TEST(WordListKvtmlTest, ExportReadsBackToTheSameWords) {
    // Words chosen to test the XML round trip: markup characters, a leading space, line breaks, a
    // tab, codes that share output with other codes, and IPA the font lacks.
    const std::vector<Word> words = {
        {1, "apple", "5Apl", "n. 苹果", "0"},
        {2, "say \"hi\" & <bye>", "", "int. 你好, 嗨", "1"},
        {3, " lead", "li:d", "第一行\r\n第二行\n", "0"},
        {4, "tab\there", "7IntE5nAFEnl", "", "0"},
        // Codes that show the same as another code are written as codes, so they survive.
        {5, "whole", "9hJl; `houl", "adj. 全部的", "1"},
        {6, "run", "ˈɹʌn", "v. 跑", "1"},
    };
    std::string xml;
    ASSERT_TRUE(FormatKvtml(words, "四级词汇", &xml).ok());
    EXPECT_THAT(xml, HasSubstr("<kvtml version=\"2.0\">"));
    // Legacy codes are written as IPA, 5Apl as ˈæpl.
    EXPECT_THAT(xml, HasSubstr("<pronunciation>ˈæpl</pronunciation>"));
    // The bank's title is written as a <name>.
    EXPECT_THAT(xml, HasSubstr("<name>四级词汇</name>"));
    std::vector<Word> back;
    const Status s = Parse(xml, &back);
    ASSERT_TRUE(s.ok()) << s.ToString();
    // Serials, flags and phonetics as stored all come back unchanged.
    ExpectWords(back, words);
}

TEST(WordListKvtmlTest, ExportRefusesCharactersXmlCannotCarry) {
    // A preset value checks that a failed export leaves the output string as it was.
    std::string xml = "untouched";
    const Status s =
        FormatKvtml({{1, "ok", "", "", "0"}, {2, "bad\x01", "", "", "0"}}, "bank", &xml);
    EXPECT_FALSE(s.ok());
    // The problem word is named by its serial, and the character by its code point.
    EXPECT_THAT(s.message(), HasSubstr("serial 2: the word holds the control character U+0001"));
    EXPECT_EQ(xml, "untouched");
}

}  // namespace
}  // namespace lintora::wordbank

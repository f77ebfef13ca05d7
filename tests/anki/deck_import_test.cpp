// Anki packages read as bank words: our own decks in each of Anki's collection forms, decks
// made elsewhere with other fields, several decks, damaged packages.
#include <gmock/gmock.h>

#include <fstream>

#include "anki/deck_export.h"
#include "anki/deck_import.h"
#include "anki_test_support.h"
#include "wordbank/phonetic.h"
#include "wordbank/word_expectations.h"

namespace lintora::anki::testing {
namespace {

using ::testing::HasSubstr;

class DeckImportTest : public AnkiTest {
  protected:
    // A package from a description (see apkg_tool.py build).
    std::string Build(const std::string& name, const std::string& description) {
        std::ofstream(Path(name + ".json")) << description;
        const std::string package = Path(name + ".apkg");
        EXPECT_EQ(RunShell(ApkgTool() + " build " + Quote(Path(name + ".json")) + " " + Quote(package)),
                  0);
        return package;
    }
};

// A bank goes out and comes back whole (serials, marks, phonetics, two-line definitions) from
// each collection form: the legacy one we write, the same beside an old-form stub, and the
// current schema compressed with zstd.
TEST_F(DeckImportTest, ExportedBankComesBackFromEveryCollectionForm) {
    const auto words = SampleWords();
    const std::string ours = Path("ours.apkg");
    ASSERT_TRUE(ExportBankToPackage(MakeBank("fruit", words), ours, Kind(false, true)).ok());
    for (const std::string form : {"anki2", "anki21", "anki21b"}) {
        const std::string package = Path(form + ".apkg");
        ASSERT_EQ(RunShell(ApkgTool() + " convert " + Quote(ours) + " " + Quote(package) + " " + form), 0);
        wordbank::WordList back;
        const Status read = ReadPackageWords(package, "", &back);
        ASSERT_TRUE(read.ok()) << form << ": " << read.ToString();
        SCOPED_TRACE(form);
        wordbank::ExpectWords(back.words, words);
        EXPECT_EQ(back.empty_entries, 0);
    }
}

// Decks made elsewhere: fields found by name (in either order) or else the first two, IPA
// from a field that holds it, markup, entities and sound references gone, marks from 生词 or
// Anki's "marked", serials counted in the order the notes were added.
TEST_F(DeckImportTest, ForeignDecksGiveWordsByTheirFields) {
    struct Case {
        const char* fields;  // JSON array of the note type's field names
        const char* note_a;  // JSON arrays of two notes' fields
        const char* note_b;
        std::string word_a, ipa_a, definition_a;
    };
    const Case cases[] = {
        {R"(["Front", "Back"])", R"(["apple", "n. 苹果"])", R"(["bear", "熊"])", "apple", "",
         "n. 苹果"},
        {R"(["释义", "Notes", "单词"])", R"(["n. 苹果", "", "apple"])",
         R"(["熊", "", "bear"])", "apple", "", "n. 苹果"},
        {R"(["Text", "Extra", "Pron"])", R"(["<b>apple</b>&nbsp;", "苹果<br>水果", "/ˈæpl/"])",
         R"(["bear", "熊", "[beə]"])", "apple", "ˈæpl", "苹果\n水果"},
        {R"(["English", "Audio", "Chinese"])",
         R"(["apple [sound:apple.mp3]", "[sound:a.mp3]", "<div>苹果</div><div>&lt;水果&gt;</div>"])",
         R"(["bear", "", "熊"])", "apple", "", "苹果\n<水果>"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string description =
            std::string(R"({"note_types": [{"id": 5, "name": "Basic", "fields": )") + c.fields +
            R"(}], "decks": [{"id": 1, "name": "Default"}], "notes": [)" +
            R"({"id": 20, "type": 5, "decks": [1], "tags": "marked", "fields": )" + c.note_b +
            R"(}, {"id": 10, "type": 5, "decks": [1], "tags": "生词 food", "fields": )" +
            c.note_a + R"(}, {"id": 30, "type": 5, "decks": [1], "fields": )" + c.note_b + "}]}";
        wordbank::WordList got;
        const Status read = ReadPackageWords(Build("case" + std::to_string(n++), description), "", &got);
        ASSERT_TRUE(read.ok()) << read.ToString();
        ASSERT_EQ(got.words.size(), 3U);
        const wordbank::Word& a = got.words[0];
        EXPECT_EQ(a.word, c.word_a);
        EXPECT_EQ(wordbank::PhoneticToIpa(a.phonetic), c.ipa_a);
        EXPECT_EQ(a.definition, c.definition_a);
        EXPECT_EQ(a.flag, "1");
        EXPECT_EQ(got.words[1].flag, "1");
        EXPECT_EQ(got.words[2].flag, "0");
        for (int k = 0; k < 3; ++k) EXPECT_EQ(got.words[static_cast<size_t>(k)].serial, k + 1);
    }
}

// Several decks: without a name the error lists them with their notes; a name picks a deck and
// its sub-decks; notes without a word are skipped and counted.
TEST_F(DeckImportTest, SeveralDecksAreListedAndOnePicked) {
    const std::string package = Build("decks", R"({
      "note_types": [{"id": 5, "name": "Basic", "fields": ["Front", "Back"]}],
      "decks": [{"id": 1, "name": "Default"}, {"id": 2, "name": "英语::四级"},
                {"id": 3, "name": "英语::六级"}, {"id": 4, "name": "日语"}],
      "notes": [{"id": 10, "type": 5, "decks": [2], "fields": ["apple", "苹果"]},
                {"id": 11, "type": 5, "decks": [2], "fields": ["", "空"]},
                {"id": 12, "type": 5, "decks": [3], "fields": ["bear", "熊"]},
                {"id": 13, "type": 5, "decks": [4], "fields": ["neko", "猫"]}]})");
    wordbank::WordList got;
    Status read = ReadPackageWords(package, "", &got);
    EXPECT_FALSE(read.ok());
    EXPECT_THAT(read.message(), HasSubstr("--deck"));
    EXPECT_THAT(read.message(), HasSubstr("英语::四级 (2 notes)"));
    EXPECT_THAT(read.message(), HasSubstr("日语 (1 note)"));
    EXPECT_THAT(read.message(), ::testing::Not(HasSubstr("Default")));

    read = ReadPackageWords(package, "英语::四级", &got);
    ASSERT_TRUE(read.ok()) << read.ToString();
    ASSERT_EQ(got.words.size(), 1U);
    EXPECT_EQ(got.words[0].word, "apple");
    EXPECT_EQ(got.empty_entries, 1);

    ASSERT_TRUE(ReadPackageWords(package, "英语", &got).ok());
    EXPECT_EQ(got.words.size(), 2U);

    read = ReadPackageWords(package, "法语", &got);
    EXPECT_FALSE(read.ok());
    EXPECT_THAT(read.message(), HasSubstr("法语"));
}

// What is not a sound package is refused with a reason, never read as an empty deck.
TEST_F(DeckImportTest, DamagedPackagesAreRefusedWithAReason) {
    std::ofstream(Path("text.apkg")) << "just some text\n";
    std::ofstream(Path("notdb")) << std::string(4096, 'x');
    std::ofstream(Path("notzstd")) << std::string(4096, 'x');
    ASSERT_EQ(RunShell("cd " + Quote(Path("")) +
                  " && python3 -c \"import zipfile\n"
                  "zipfile.ZipFile('empty.apkg','w').writestr('media','{}')\n"
                  "z=zipfile.ZipFile('notdb.apkg','w'); z.write('notdb','collection.anki2')\n"
                  "z=zipfile.ZipFile('notzstd.apkg','w'); z.write('notzstd','collection.anki21b')\""),
              0);
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"missing.apkg", "missing.apkg"},
        {"text.apkg", "not an Anki package"},
        {"empty.apkg", "no collection"},
        {"notdb.apkg", "notdb.apkg"},
        {"notzstd.apkg", "anki21b"},
    };
    for (const auto& c : cases) {
        wordbank::WordList got;
        const Status read = ReadPackageWords(Path(c.file), "", &got);
        EXPECT_FALSE(read.ok()) << c.file;
        EXPECT_THAT(read.message(), HasSubstr(c.says)) << c.file;
    }
}

}  // namespace
}  // namespace lintora::anki::testing

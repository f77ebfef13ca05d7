// Banks exported as Anki packages, read back by Python's zipfile and sqlite3 and mpg123.
#include <gmock/gmock.h>

#include <QJsonArray>

#include <set>

#include "anki/deck_export.h"
#include "anki_test_support.h"
#include "speech/voice_catalog.h"
#include "wordbank/word_list_rules.h"

namespace lintora::anki::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Non-string elements convert to empty strings, so a wrong type shows up as a mismatch.
std::vector<std::string> Strings(const QJsonArray& array) {
    std::vector<std::string> out;
    for (const auto& v : array) out.push_back(v.toString().toStdString());
    return out;
}

// Records a failure unless the package holds exactly one note type.
QJsonObject OnlyModel(const QJsonObject& package) {
    const QJsonObject models = package["models"].toObject();
    EXPECT_EQ(models.size(), 1);
    return models.begin()->toObject();
}

class DeckExportTest : public AnkiTest {};

// The deck Anki imports: its note type, deck, notes in bank order with their fields as HTML,
// marks as the tag 生词, one new card each, in a sound legacy collection.
TEST_F(DeckExportTest, PackageHoldsTheBankAsNotesOfItsNoteType) {
    const auto words = SampleWords();
    const std::string package = Path("水果.apkg");
    // Default options: no audio and no reverse card.
    ASSERT_TRUE(ExportBankToPackage(MakeBank("水果", words), package, {}).ok());

    const QJsonObject p = Inspect(package);
    // The zip entries and their order are compared exactly: only the collection and the media map.
    EXPECT_THAT(Strings(p["entries"].toArray()), ElementsAre("collection.anki2", "media"));
    EXPECT_EQ(p["integrity"].toString(), "ok");
    // Collection schema version 11, checked alongside the reader's integrity check reporting ok.
    EXPECT_EQ(p["ver"].toInt(), 11);
    // Without --audio the media map is empty.
    EXPECT_TRUE(p["media"].toObject().isEmpty());

    const QJsonObject model = OnlyModel(p);
    EXPECT_EQ(model["name"].toString(), "LintoraStudy 单词");
    std::vector<std::string> fields;
    for (const auto& f : model["flds"].toArray()) {
        fields.push_back(f.toObject()["name"].toString().toStdString());
    }
    // Field order matters because note fields are positional; 发音 stays empty without audio.
    EXPECT_THAT(fields, ElementsAre("单词", "音标", "释义", "发音", "序号"));
    const QJsonArray templates = model["tmpls"].toArray();
    ASSERT_EQ(templates.size(), 1);
    const QString front = templates[0].toObject()["qfmt"].toString();
    const QString back = templates[0].toObject()["afmt"].toString();
    EXPECT_TRUE(front.contains("{{单词}}") && front.contains("{{发音}}")) << front.toStdString();
    EXPECT_TRUE(back.contains("{{FrontSide}}") && back.contains("{{音标}}") &&
                back.contains("{{释义}}"))
        << back.toStdString();

    // The deck is found by name, which is the bank's file name without extension, and its id is
    // kept to compare with each card's did.
    const QJsonObject decks = p["decks"].toObject();
    QString deck_id;
    for (auto it = decks.begin(); it != decks.end(); ++it) {
        if (it.value().toString() == "水果") deck_id = it.key();
    }
    ASSERT_FALSE(deck_id.isEmpty()) << "no deck named after the bank";

    const QJsonArray notes = p["notes"].toArray();
    const QJsonArray cards = p["cards"].toArray();
    ASSERT_EQ(notes.size(), static_cast<qsizetype>(words.size()));
    ASSERT_EQ(cards.size(), notes.size());
    // Notes are indexed by id because cards refer to notes only through nid; it is card order that
    // must follow the bank.
    std::map<qint64, QJsonObject> by_id;
    for (const auto& n : notes) by_id[n.toObject()["id"].toInteger()] = n.toObject();
    for (size_t k = 0; k < words.size(); ++k) {
        // New cards come in the bank's order.
        const QJsonObject card = cards[static_cast<qsizetype>(k)].toObject();
        // due is the 1-based new-card position, so the third word gets 3.
        EXPECT_EQ(card["due"].toInt(), static_cast<int>(k) + 1);
        EXPECT_EQ(card["ord"].toInt(), 0);
        EXPECT_EQ(card["type"].toInt(), 0);
        EXPECT_EQ(card["queue"].toInt(), 0);
        EXPECT_EQ(QString::number(card["did"].toInteger()), deck_id);
        const QJsonObject note = by_id[card["nid"].toInteger()];
        const auto& w = words[k];
        // Traced for the second word: "AT&T <corp>" becomes "AT&amp;T &lt;corp&gt;" and the quotes
        // and ampersands in its definition are escaped. For bear, the definition's newline becomes
        // <br>. The serial is written in decimal, e.g. 12.
        EXPECT_THAT(Strings(note["fields"].toArray()),
                    ElementsAre(QString::fromStdString(w.word).toHtmlEscaped().toStdString(),
                                wordbank::PhoneticForList(w.phonetic),
                                QString::fromStdString(w.definition)
                                    .toHtmlEscaped()
                                    .replace("\n", "<br>")
                                    .toStdString(),
                                "", std::to_string(w.serial)))
            << w.word;
        // The sort field holds the word as stored, not escaped.
        EXPECT_EQ(note["sfld"].toString().toStdString(), w.word);
        EXPECT_TRUE(note["csum_ok"].toBool()) << w.word;
        // Only a flag of exactly "1" produces the 生词 tag; "0" gives no tags.
        EXPECT_EQ(Strings(note["tags"].toArray()),
                  w.flag == "1" ? std::vector<std::string>{"生词"} : std::vector<std::string>{});
        EXPECT_EQ(note["mid"].toInteger(), model["id"].toInteger());
    }
}

// --reverse: a second template from the definition to the word and a second card per note,
// under a note type of its own id.
TEST_F(DeckExportTest, ReverseAddsACardFromDefinitionToWord) {
    const std::string bank = MakeBank("fruit", SampleWords());
    ASSERT_TRUE(ExportBankToPackage(bank, Path("plain.apkg"), {}).ok());
    ASSERT_TRUE(ExportBankToPackage(bank, Path("both.apkg"), Kind(false, true)).ok());
    const QJsonObject plain = OnlyModel(Inspect(Path("plain.apkg")));
    const QJsonObject p = Inspect(Path("both.apkg"));
    const QJsonObject model = OnlyModel(p);
    // Adding a template gives the note type a different id, so the two kinds of export do not
    // share a note type.
    EXPECT_NE(model["id"].toInteger(), plain["id"].toInteger());
    const QJsonArray templates = model["tmpls"].toArray();
    ASSERT_EQ(templates.size(), 2);
    // The reverse template asks with the definition and shows the word only on the back.
    EXPECT_TRUE(templates[1].toObject()["qfmt"].toString().contains("{{释义}}"));
    EXPECT_FALSE(templates[1].toObject()["qfmt"].toString().contains("{{单词}}"));
    EXPECT_TRUE(templates[1].toObject()["afmt"].toString().contains("{{单词}}"));
    const QJsonArray cards = p["cards"].toArray();
    ASSERT_EQ(cards.size(), 2 * p["notes"].toArray().size());
    // Each note must have exactly one card of ord 0 and one of ord 1.
    std::map<qint64, std::set<int>> ords;
    for (const auto& c : cards) ords[c.toObject()["nid"].toInteger()].insert(c.toObject()["ord"].toInt());
    for (const auto& [note, set] : ords) EXPECT_EQ(set, (std::set<int>{0, 1})) << note;
}

// A second export of the same bank carries the same ids (so Anki updates its notes) and a
// later modification time; another bank's ids and guids are its own, also where a bank repeats
// a serial.
TEST_F(DeckExportTest, IdsAreStableForABankAndApartBetweenBanks) {
    const std::string bank = MakeBank("fruit", SampleWords());
    ASSERT_TRUE(ExportBankToPackage(bank, Path("first.apkg"), {}).ok());
    ASSERT_TRUE(ExportBankToPackage(bank, Path("second.apkg"), {}).ok());
    auto repeated = SampleWords();
    // Serial 7 already belongs to "AT&T <corp>", so this bank repeats a serial and its ids must
    // still come out distinct.
    repeated.push_back({7, "again", "", "又一次", "0"});
    ASSERT_TRUE(ExportBankToPackage(MakeBank("other", repeated), Path("other.apkg"), {}).ok());

    // Values are read through QVariant as text, so numeric ids and string guids compare the same
    // way.
    const auto ids = [](const QJsonObject& p, const char* table, const char* key) {
        std::vector<std::string> out;
        for (const auto& row : p[table].toArray()) {
            out.push_back(row.toObject()[key].toVariant().toString().toStdString());
        }
        return out;
    };
    const QJsonObject first = Inspect(Path("first.apkg"));
    const QJsonObject second = Inspect(Path("second.apkg"));
    const QJsonObject other = Inspect(Path("other.apkg"));
    // For both keys, the two exports of one bank must agree. The union with the other bank's
    // values must also be as large as both lists together, which fails on any value shared between
    // banks or repeated within one.
    for (const char* key : {"id", "guid"}) {
        EXPECT_EQ(ids(first, "notes", key), ids(second, "notes", key)) << key;
        const auto a = ids(first, "notes", key), b = ids(other, "notes", key);
        std::set<std::string> all(a.begin(), a.end());
        all.insert(b.begin(), b.end());
        EXPECT_EQ(all.size(), a.size() + b.size()) << key;
    }
    EXPECT_EQ(ids(first, "cards", "id"), ids(second, "cards", "id"));
    EXPECT_EQ(first["decks"].toObject().keys(), second["decks"].toObject().keys());
    // LE rather than LT allows equal times, since two quick exports may share a timestamp.
    EXPECT_LE(first["notes"].toArray()[0].toObject()["mod"].toInteger(),
              second["notes"].toArray()[0].toObject()["mod"].toInteger());
    EXPECT_EQ(other["integrity"].toString(), "ok");
    // Five notes: the repeated serial did not merge two words.
    EXPECT_EQ(other["notes"].toArray().size(), 5);
}

// --audio: one MP3 per word in the 发音 field, named for the bank and serial, that mpg123
// decodes; two banks' sounds never share a name in Anki's one media folder.
TEST_F(DeckExportTest, AudioIsOneDecodableMp3PerWordWithANameOfItsOwn) {
    // The test is skipped rather than failed when the default voice is missing.
    const speech::VoiceInfo* voice = speech::FindVoice(speech::kDefaultVoiceName);
    if (voice == nullptr || !speech::VoiceAvailable(*voice)) {
        GTEST_SKIP() << "espeak-ng's English voice is not installed";
    }
    auto repeated = SampleWords();
    repeated.push_back({7, "again", "", "又一次", "0"});
    // The first bank gets audio only; the second gets audio and reverse cards and includes the
    // repeated serial 7.
    ASSERT_TRUE(ExportBankToPackage(MakeBank("fruit", SampleWords()), Path("fruit.apkg"),
                                    Kind(true, false)).ok());
    ASSERT_TRUE(ExportBankToPackage(MakeBank("other", repeated), Path("other.apkg"),
                                    Kind(true, true)).ok());
    // Inspect saves and decodes every MP3 here, and both packages share the folder the way Anki's
    // single media folder would.
    std::filesystem::create_directories(Path("media"));
    std::set<std::string> names;
    size_t files = 0;
    for (const char* package : {"fruit.apkg", "other.apkg"}) {
        const QJsonObject p = Inspect(Path(package), Path("media"));
        const QJsonObject media = p["media"].toObject();
        const QJsonArray notes = p["notes"].toArray();
        // One media file per note, so reverse cards add no sounds of their own.
        ASSERT_EQ(media.size(), notes.size()) << package;
        std::set<QString> referenced;
        for (const auto& n : notes) {
            const QString sound = n.toObject()["fields"].toArray()[3].toString();
            ASSERT_TRUE(sound.startsWith("[sound:") && sound.endsWith("]")) << sound.toStdString();
            // Strips the 7 characters of "[sound:" and the closing bracket: "[sound:a.mp3]" has 13
            // characters, and mid(7, 5) gives "a.mp3".
            referenced.insert(sound.mid(7, sound.size() - 8));
        }
        const QJsonObject decoded = p["decoded"].toObject();
        for (auto it = media.begin(); it != media.end(); ++it) {
            const QString name = it.value().toString();
            // Every file in the media map must be referenced by some note's sound field.
            EXPECT_TRUE(referenced.count(name)) << name.toStdString();
            EXPECT_TRUE(name.endsWith(".mp3"));
            const QJsonObject check = decoded[name].toObject();
            // status is the decoder's exit status and bytes the decoded size; more than 1000 bytes
            // rules out an empty sound.
            EXPECT_EQ(check["status"].toInt(), 0) << name.toStdString() << ": "
                                                  << check["errors"].toString().toStdString();
            EXPECT_GT(check["bytes"].toInt(), 1000) << name.toStdString();
            names.insert(name.toStdString());
            ++files;
        }
    }
    // names collects across both packages, so a name repeated within either bank or shared between
    // them leaves the set smaller than the file count.
    EXPECT_EQ(names.size(), files) << "two sounds share a name";
}

// A voice name the catalog does not know fails the export; the error names the voice, and no
// package file is left behind.
TEST_F(DeckExportTest, UnknownVoiceIsRefusedAndNothingWritten) {
    const Status s = ExportBankToPackage(MakeBank("fruit", SampleWords()), Path("x.apkg"),
                                         Kind(true, false, "klingon"));
    EXPECT_FALSE(s.ok());
    EXPECT_THAT(s.message(), HasSubstr("klingon"));
    EXPECT_FALSE(std::filesystem::exists(Path("x.apkg")));
}

}  // namespace
}  // namespace lintora::anki::testing

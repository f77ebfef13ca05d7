// Anki decks through the window: "导出为 Anki 卡组…" out (the file type says what goes in),
// "导入词表…" back in, a deck picked from a list when a package has several.
#include <gmock/gmock.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "wired_window_fixture.h"
#include "wordbank/word_list_files.h"

namespace lintora::app::testing {
namespace {

using ::testing::ElementsAre;

using AnkiWindowTest = WiredWindowTest;

// Builds a shell command for the package tool kept beside the anki tests. The script path is
// quoted by literal concatenation with LINTORA_SOURCE_DIR, but args go in exactly as given, so
// each caller single-quotes its own paths.
std::string PythonTool(const std::string& args) {
    return "python3 '" LINTORA_SOURCE_DIR "/tests/anki/apkg_tool.py' " + args;
}

// Runs the tool's inspect mode on a package, with its media sent to media_dir, and parses the
// printed JSON. Output is read in 4096-byte chunks until fread returns 0. If popen fails, the loop
// never runs and pclose is skipped. The empty text then parses to an empty object, so the later
// size checks fail instead of crashing.
QJsonObject Inspect(const std::string& package, const std::string& media_dir) {
    FILE* pipe = popen(PythonTool("inspect '" + package + "' '" + media_dir + "'").c_str(), "r");
    std::string json;
    char buffer[4096];
    for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) json.append(buffer, n);
    if (pipe) pclose(pipe);
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

TEST_F(AnkiWindowTest, BankGoesOutWithSoundAndReversedCardsAndComesBack) {
    const std::vector<wordbank::Word> words = StoredWords(3);
    AddStoredBank("daily", "fruit", words);
    auto form = MakeWiredWindow("水果");
    // The Anki menu stays disabled until a bank is open and turns on once one is.
    EXPECT_FALSE(form->MenuAnki()->isEnabled());
    OpenBank(*form, "daily", "fruit");
    ASSERT_TRUE(form->MenuAnki()->isEnabled());

    Form1::DialogHooks hooks;
    // The save dialog is offered a file named fruit.apkg and answers with a path that has no
    // extension. Since 水果.apkg is expected afterwards, the export adds the extension itself.
    hooks.save_path = [this](const std::string&, const std::string& folder) {
        EXPECT_TRUE(QString::fromStdString(folder).endsWith("/fruit.apkg"));
        return std::optional<std::string>(out_dir_ + "/水果");
    };
    std::string offered;
    // Records the filter list offered and picks the sound-and-reversed-cards entry. The check
    // below shows the list starts with the sound-only entry, so this choice is not the first one.
    hooks.save_filter = [&](const std::string& filters) {
        offered = filters;
        return std::string("Anki 卡组，含单词发音和反向卡片 (*.apkg)");
    };
    // Every yes/no question is answered yes, so no prompt halts the export.
    hooks.yes_no = [](const std::string&) { return true; };
    form->SetDialogHooksForTesting(hooks);
    form->MenuAnki()->trigger();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
    EXPECT_TRUE(QString::fromStdString(offered).startsWith("Anki 卡组，含单词发音 (*.apkg)"));
    const std::string package = out_dir_ + "/水果.apkg";
    ASSERT_TRUE(Exists(package));
    QDir().mkpath(QString::fromStdString(out_dir_ + "/media"));
    const QJsonObject p = Inspect(package, out_dir_ + "/media");
    // Two templates give forward and reversed cards. Three words then give three media files and 3
    // × 2 = 6 cards.
    EXPECT_EQ(p["models"].toObject().begin()->toObject()["tmpls"].toArray().size(), 2);
    EXPECT_EQ(p["media"].toObject().size(), 3);
    EXPECT_EQ(p["cards"].toArray().size(), 6);
    for (const auto& check : p["decoded"].toObject()) EXPECT_EQ(check.toObject()["status"].toInt(), 0);

    // Import: the open dialog must offer *.apkg. The name prompt returns the suggestion plus "
    // 回来", and the path below expects 水果 回来.wrd, so the suggestion is the package's name without
    // its extension.
    hooks.open_path = [&](const std::string& filter) {
        EXPECT_TRUE(QString::fromStdString(filter).contains("*.apkg"));
        return std::optional<std::string>(package);
    };
    hooks.ask_text = [](const std::string&, const std::string& suggested) {
        return std::optional<std::string>(suggested + " 回来");
    };
    form->SetDialogHooksForTesting(hooks);
    form->ImportWordList();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
    const std::string made = paths_.WordDir() + "/新增词库/水果 回来.wrd";
    // The imported bank is written into 新增词库 and becomes the open bank.
    EXPECT_EQ(form->state().mBankFile, made);
    std::vector<wordbank::Word> back;
    ASSERT_TRUE(wordbank::ReadWholeBank(made, &back).ok());
    ASSERT_EQ(back.size(), words.size());
    // Serial, word, definition and flag must round-trip; the phonetic is not compared here.
    for (size_t k = 0; k < words.size(); ++k) {
        EXPECT_EQ(std::tie(back[k].serial, back[k].word, back[k].definition, back[k].flag),
                  std::tie(words[k].serial, words[k].word, words[k].definition, words[k].flag));
    }
}

// A package of several decks asks which one; cancelling imports nothing, a damaged package is
// refused in Chinese.
TEST_F(AnkiWindowTest, SeveralDecksAreOfferedToChooseFrom) {
    const std::string description = out_dir_ + "/decks.json";
    const std::string package = out_dir_ + "/两组.apkg";
    WriteFile(description, R"({"note_types": [{"id": 5, "name": "Basic", "fields": ["Front", "Back"]}],
      "decks": [{"id": 2, "name": "四级"}, {"id": 3, "name": "六级"}],
      "notes": [{"id": 10, "type": 5, "decks": [2], "fields": ["apple", "苹果"]},
                {"id": 12, "type": 5, "decks": [3], "fields": ["bear", "熊"]},
                {"id": 13, "type": 5, "decks": [3], "fields": ["", "空"]}]})");
    // std::system must return 0, meaning the tool built the package from the JSON description.
    ASSERT_EQ(std::system(PythonTool("build '" + description + "' '" + package + "'").c_str()), 0);
    AddStoredBank("daily", "fruit", StoredWords(2));
    auto form = MakeWiredWindow();
    Form1::DialogHooks hooks;
    hooks.open_path = [&](const std::string&) { return std::optional<std::string>(package); };
    hooks.ask_text = [](const std::string&, const std::string&) {
        return std::optional<std::string>("六级词汇");
    };
    std::vector<std::string> offered;
    std::optional<std::string> answer;
    // Stands in for the deck list: it records what is offered and returns answer. On the first
    // import answer is empty, which acts as a cancel.
    hooks.choose_item = [&](const std::string&, const std::vector<std::string>& items) {
        offered = items;
        return answer;
    };
    form->SetDialogHooksForTesting(hooks);

    form->ImportWordList();  // cancelled
    // Both decks are listed, 六级 before 四级 even though 四级 has the lower id. A cancel leaves no bank
    // file behind.
    EXPECT_THAT(offered, ElementsAre("六级", "四级"));
    const std::string made = paths_.WordDir() + "/新增词库/六级词汇.wrd";
    EXPECT_FALSE(Exists(made));

    // Choosing 六级 imports deck 3. Of its two notes, the one with an empty word is skipped, leaving
    // only bear and a single notice that counts the skip.
    answer = "六级";
    form->ImportWordList();
    std::vector<wordbank::Word> back;
    ASSERT_TRUE(wordbank::ReadWholeBank(made, &back).ok());
    ASSERT_EQ(back.size(), 1U);
    EXPECT_EQ(back[0].word, "bear");
    ASSERT_EQ(messages_.size(), 1) << messages_.join("|").toStdString();  // the skipped note
    EXPECT_TRUE(messages_[0].contains("跳过 1 个空条目")) << messages_[0].toStdString();

    // Overwriting the package with plain text makes the next import fail with one more message,
    // prefixed 无法导入词表：.
    WriteFile(package, "not a zip");
    form->ImportWordList();
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_TRUE(messages_[1].startsWith("无法导入词表：")) << messages_[1].toStdString();
}

}  // namespace
}  // namespace lintora::app::testing

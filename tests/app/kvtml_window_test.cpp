// KVTML lists through the window: "导出为 KVTML…" out, "导入词表…" back in.
#include <gmock/gmock.h>

#include <tuple>

#include "wired_window_fixture.h"
#include "wordbank/word_list_files.h"

namespace lintora::app::testing {
namespace {

using ::testing::HasSubstr;
using KvtmlWindowTest = WiredWindowTest;

// A bank exported from the window comes back through the import command as the same words, in
// a bank of its own that is opened; a list with an entry lacking its word is refused by id, and
// a list with unfilled rows comes in without them.
TEST_F(KvtmlWindowTest, ExportedBankComesBackThroughTheImportCommand) {
    const std::vector<wordbank::Word> words = StoredWords(4);
    AddStoredBank("daily", "fruit", words);
    auto form = MakeWiredWindow("fruit");
    OpenBank(*form, "daily", "fruit");
    form->MenuKvtml()->trigger();
    std::string list = out_dir_ + "/fruit.kvtml";
    ASSERT_TRUE(Exists(list));

    std::string asked_filter;
    Form1::DialogHooks hooks;
    hooks.open_path = [&](const std::string& filter) {
        asked_filter = filter;
        return std::optional<std::string>(list);
    };
    hooks.ask_text = [](const std::string&, const std::string& suggested) {
        return std::optional<std::string>(suggested + " 回来");
    };
    hooks.yes_no = [](const std::string&) { return true; };
    form->SetDialogHooksForTesting(hooks);
    form->ImportWordList();
    EXPECT_THAT(asked_filter, HasSubstr("*.kvtml"));
    const std::string made = paths_.WordDir() + "/新增词库/fruit 回来.wrd";
    EXPECT_EQ(form->state().mBankFile, made);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
    std::vector<wordbank::Word> back;
    ASSERT_TRUE(wordbank::ReadWholeBank(made, &back).ok());
    ASSERT_EQ(back.size(), words.size());
    for (size_t k = 0; k < words.size(); ++k) {
        const auto& [a, b] = std::tie(back[k], words[k]);
        EXPECT_EQ(std::tie(a.serial, a.word, a.phonetic, a.definition, a.flag),
                  std::tie(b.serial, b.word, b.phonetic, b.definition, b.flag));
    }

    list = out_dir_ + "/broken.kvtml";
    WriteFile(list,
              "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><locale>en</locale>"
              "</identifier></identifiers><entries><entry id=\"0\"><translation id=\"0\">"
              "<text>ok</text></translation></entry><entry id=\"3\"><translation id=\"0\">"
              "<comment>只有释义</comment></translation></entry></entries></kvtml>");
    form->ImportWordList();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("无法导入词表：")) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains("entry 3")) << messages_[0].toStdString();
    EXPECT_FALSE(Exists(paths_.WordDir() + "/新增词库/broken 回来.wrd"));

    // A new Parley collection: its unfilled rows are left out, and the learner is told how many.
    messages_.clear();
    list = std::string(LINTORA_SOURCE_DIR) + "/tests/wordbank/peer_lists/parley-new.kvtml";
    form->ImportWordList();
    EXPECT_EQ(form->state().mBankFile, paths_.WordDir() + "/新增词库/parley-new 回来.wrd");
    EXPECT_EQ(messages_, QStringList{"已导入 2 个单词，跳过 13 个空条目。"});
}

}  // namespace
}  // namespace lintora::app::testing

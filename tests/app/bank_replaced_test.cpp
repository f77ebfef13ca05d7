// The window's bank session when another program replaces the open bank: a click on the
// new-word box marks the word on display, wherever it now lies, or is refused when it is gone.
// Library level: the session's rules over a plain view.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include "app/rules/bank_session.h"
#include "player/word_display.h"
#include "support/fake_study_view.h"
#include "wordbank/bank_writer.h"
#include "wordbank/word_bank_file.h"

namespace lintora::app {
namespace {

namespace fs = std::filesystem;
using wordbank::Control;
using wordbank::Word;

std::vector<Word> Words(std::initializer_list<int> serials) {
    std::vector<Word> words;
    for (int s : serials) words.push_back({s, "word" + std::to_string(s), "", "释义", "0"});
    return words;
}

class BankReplacedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lintora-replaced-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "f");
        ASSERT_TRUE(wordbank::CreateBank(Bank(), Words({1, 2, 3, 4, 5})).ok());
        session_ = std::make_unique<BankSession>(state_, view_, dir_.string(), SessionHooks{});
        session_->OpenBank({"f", "b"});
        // The learner steps to the third word.
        ASSERT_TRUE(state_.gWordSet.Move(2).ok());
        state_.mPosition = 3;
        player::ShowFirstWord(state_, view_);
        ASSERT_EQ(view_.Caption(Control::Label5), "word3");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Bank() const { return (dir_ / "f" / "b.wrd").string(); }

    std::map<int32_t, std::string> StoredFlags() const {
        wordbank::WordSet set;
        EXPECT_TRUE(set.Open(wordbank::WholeBankQuery(), wordbank::ConnectionString(Bank())).ok());
        std::map<int32_t, std::string> flags;
        for (int32_t i = 0; i < set.RecordCount(); ++i) {
            Word w;
            EXPECT_TRUE(set.WordAt(i, &w).ok());
            flags[w.serial] = w.flag;
        }
        return flags;
    }

    // Another program puts a bank of these words in place of the open one.
    void ReplaceBankInAnotherProcess(std::initializer_list<int> serials) {
        const std::vector<Word> words = Words(serials);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            state_.gWordSet.Close();  // the child's copy of the window's open bank
            ::_exit(wordbank::CreateBank(Bank(), words, true).ok() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    void ClickNewWordBox() {
        view_.SetChecked(Control::Check2, true);
        session_->MarkNewWord();
    }

    fs::path dir_;
    wordbank::StudyState state_;
    testing::FakeStudyView view_;
    std::unique_ptr<BankSession> session_;
};

TEST_F(BankReplacedTest, TheMarkGoesToTheWordOnDisplayInTheNewBank) {
    // A word in front: the row where word3 was now holds word2.
    ReplaceBankInAnotherProcess({0, 1, 2, 3, 4, 5});
    ClickNewWordBox();
    EXPECT_TRUE(view_.messages.empty()) << view_.messages.front();
    const std::map<int32_t, std::string> expected = {{0, "0"}, {1, "0"}, {2, "0"},
                                                      {3, "1"}, {4, "0"}, {5, "0"}};
    EXPECT_EQ(StoredFlags(), expected);
    // The session follows the new bank: its count, and the word's new place in it.
    EXPECT_EQ(state_.mWordCount, 6);
    EXPECT_EQ(state_.mPosition, 4);
    EXPECT_EQ(view_.slider_value, 4);
    EXPECT_EQ(*state_.gWordSet.CurrentSerial(), 3);
}

TEST_F(BankReplacedTest, AWordThatIsGoneIsMarkedNowhere) {
    ReplaceBankInAnotherProcess({1, 2, 4, 5, 6});
    ClickNewWordBox();
    ASSERT_EQ(view_.messages.size(), 1u);
    EXPECT_NE(view_.messages[0].find("“word3”已不在词库中"), std::string::npos)
        << view_.messages[0];
    for (const auto& [serial, flag] : StoredFlags()) EXPECT_EQ(flag, "0") << serial;
    EXPECT_FALSE(view_.IsChecked(Control::Check2));  // the box shows what is stored
    EXPECT_EQ(state_.mWordCount, 5);
}

}  // namespace
}  // namespace lintora::app

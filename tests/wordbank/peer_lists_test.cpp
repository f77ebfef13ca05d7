// Lists saved by the real KWordQuiz and Parley (see peer_lists/README.md) come in as the learner
// expects: a bank of ours that went through them comes back whole, marks and serials included;
// their new documents come in without the rows never filled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wordbank/word_list_files.h"
#include "word_expectations.h"

namespace lintora::wordbank {
namespace {

std::string Fixture(const std::string& name) {
    return std::string(LINTORA_SOURCE_DIR) + "/tests/wordbank/peer_lists/" + name;
}

TEST(PeerListsTest, ListsSavedByTheTrainersComeInAsTheLearnerExpects) {
    WordList original;
    ASSERT_TRUE(ReadWordListFile(Fixture("bank.csv"), {}, &original).ok());
    ASSERT_EQ(original.words.size(), 6u);
    // The trainers keep a definition on one line: its line break comes back as a space.
    std::vector<Word> through_trainer = original.words;
    ASSERT_EQ(through_trainer[2].definition, "n. 樱桃\n樱桃树");
    through_trainer[2].definition = "n. 樱桃 樱桃树";
    // The text form holds neither marks nor serials, and the trainer wrote its lesson's own
    // entries before those of the lesson 生词.
    std::vector<Word> text_form;
    for (const size_t k : {0, 2, 4, 1, 3, 5}) {
        const Word& w = through_trainer[k];
        text_form.push_back({static_cast<int32_t>(text_form.size() + 1), w.word, "",
                             w.definition, "0"});
    }

    const struct {
        std::string file;
        std::vector<Word> words;
        int32_t empty_entries;
    } kCases[] = {
        {"kwordquiz-saved.kvtml", through_trainer, 0},
        {"parley-saved.kvtml", through_trainer, 0},
        {"kwordquiz-zh.csv", text_form, 0},
        {"kwordquiz-new.kvtml",
         {{1, "apple", "", "苹果", "0"}, {2, "book", "", "书", "0"}, {3, "water", "", "水", "0"}},
         17},
        {"kwordquiz-new.csv",
         {{1, "apple", "", "苹果", "0"}, {2, "book", "", "书", "0"}, {3, "water", "", "水", "0"}},
         0},
        {"parley-new.kvtml", {{1, "apple", "", "苹果", "0"}, {2, "book", "", "书", "0"}}, 13},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        WordList list;
        const Status s = ReadWordListFile(Fixture(c.file), {}, &list);
        ASSERT_TRUE(s.ok()) << s.ToString();
        ExpectWords(list.words, c.words);
        EXPECT_EQ(list.empty_entries, c.empty_entries);
    }
}

}  // namespace
}  // namespace lintora::wordbank

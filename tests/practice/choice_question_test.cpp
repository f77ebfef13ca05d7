// Choice questions: distractors that teach (same part of speech, never the answer's meaning,
// never a word twice) and the same questions for the same seed.

#include "practice/choice_question.h"

#include <gtest/gtest.h>

#include <set>

#include "practice/drill.h"
#include "practice/part_of_speech.h"

namespace lintora::practice {
namespace {

wordbank::Word W(int32_t serial, const char* word, const char* definition) {
    return {serial, word, "", definition, "0"};
}

// Nouns, verbs and adjectives, with meanings and spellings repeated on purpose.
std::vector<wordbank::Word> Bank() {
    return {
        W(1, "apple", "n. 苹果"),     W(2, "pear", "n. 梨"),        W(3, "peach", "n. 桃"),
        W(4, "grape", "n. 葡萄"),     W(5, "plum", "n. 李子"),      W(6, "apple", "n. 苹果树"),
        W(7, "pomme", "n.苹果"),      W(8, "malus", "苹果"),        W(9, "run", "v. 跑"),
        W(10, "jump", "v. 跳"),       W(11, "swim", "vi. 游泳"),    W(12, "red", "adj. 红的"),
        W(13, "blue", "adj. 蓝的"),   W(14, "big", "adj. 大的"),    W(15, "lemon", "n. 柠檬"),
        W(16, "melon", "n. 瓜"),      W(17, "quick", "adj.&adv. 快"),
    };
}

TEST(PartOfSpeechTest, LabelsAtTheStartOfADefinition) {
    const std::pair<const char*, const char*> cases[] = {
        {"n. 苹果", "n"},          {"vt. 接受", "vt"},   {"adj.&adv. 快", "adj&adv"},
        {"  ADJ. 红的", "adj"},    {"苹果", ""},         {"n 苹果", ""},
        {"v./n. 跑；奔跑", "v&n"}, {"prep.在…上", "prep"}, {"abbreviated. x", ""},
    };
    for (const auto& [definition, part] : cases) {
        EXPECT_EQ(PartOfSpeech(definition), part) << definition;
    }
    EXPECT_EQ(DefinitionMeaning("n. 苹果 "), "苹果");
    EXPECT_EQ(DefinitionMeaning("n.苹果"), "苹果");
    EXPECT_EQ(DefinitionMeaning("苹果"), "苹果");
}

TEST(ChoiceQuestionTest, DistractorsShareThePartOfSpeechAndNeverTheMeaningOrTheWord) {
    const auto bank = Bank();
    for (uint64_t seed = 0; seed < 200; ++seed) {
        QuestionRandom random(seed);
        const Choices c = MakeChoices(bank[0], bank, random);  // apple, n. 苹果
        ASSERT_EQ(c.options.size(), kChoicesPerQuestion);
        EXPECT_EQ(c.options[c.correct].serial, 1);
        std::set<std::string> words, meanings;
        for (const auto& o : c.options) {
            EXPECT_TRUE(words.insert(o.word).second) << "seed " << seed << ": " << o.word;
            EXPECT_TRUE(meanings.insert(std::string(DefinitionMeaning(o.definition))).second)
                << "seed " << seed << ": " << o.definition;
            EXPECT_EQ(PartOfSpeech(o.definition), "n") << "seed " << seed << ": " << o.word;
            // Never another apple (6), never 苹果 under another label or none (7, 8).
            EXPECT_TRUE(o.serial != 6 && o.serial != 7 && o.serial != 8) << o.serial;
        }
    }
}

TEST(ChoiceQuestionTest, TooFewOfThePartOfSpeechAreFilledFromOthers) {
    const auto bank = Bank();
    std::set<int32_t> seen;
    for (uint64_t seed = 0; seed < 50; ++seed) {
        QuestionRandom random(seed);
        // Verbs: run, jump and swim (vi.) - only two share "v".
        const Choices c = MakeChoices(bank[8], bank, random);
        ASSERT_EQ(c.options.size(), kChoicesPerQuestion);
        int verbs = 0;
        for (const auto& o : c.options) {
            verbs += PartOfSpeech(o.definition) == "v";
            seen.insert(o.serial);
        }
        EXPECT_EQ(verbs, 2) << "run and jump always, two other words beside them";
    }
    EXPECT_GT(seen.size(), 4u) << "the filler varies with the seed";
    // A bank of two words gives a question of two options.
    QuestionRandom random(1);
    EXPECT_EQ(MakeChoices(bank[0], {bank[0], bank[1]}, random).options.size(), 2u);
}

TEST(ChoiceQuestionTest, TheSameSeedGivesTheSameQuestions) {
    const auto bank = Bank();
    const std::vector<wordbank::Word> asked(bank.begin(), bank.begin() + 5);
    auto texts = [&](uint64_t seed) {
        std::vector<std::string> out;
        for (const auto& q : MakeQuestions(DrillMode::kChoice, asked, bank, seed)) {
            std::string line = std::to_string(q.choices.correct);
            for (const auto& o : q.choices.options) line += "|" + o.word;
            out.push_back(line);
        }
        return out;
    };
    EXPECT_EQ(texts(42), texts(42));
    EXPECT_NE(texts(42), texts(43));
    // The same answer position everywhere: the sequence of the 64-bit Mersenne Twister is fixed.
    QuestionRandom random(5489);
    EXPECT_EQ(random.Below(UINT64_MAX), 14514284786278117030ULL);
}

}  // namespace
}  // namespace lintora::practice

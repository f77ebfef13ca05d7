// Typed answers against a bank word: what counts as right, as a slip, as wrong, and the grade
// each earns.

#include "practice/answer_check.h"

#include <gtest/gtest.h>

#include "practice/drill.h"
#include "practice/text_drill.h"

namespace lintora::practice {
namespace {

using review::Grade;

TEST(AnswerCheckTest, AnswersEarnTheirGrades) {
    struct Case {
        const char* typed;
        const char* word;
        bool heard_again;
        AnswerVerdict verdict;
        Grade grade;
        const char* marked;  // the answer as the terminal marks it
    };
    const Case cases[] = {
        {"receive", "receive", false, AnswerVerdict::kExact, Grade::kGood, "receive"},
        {"  ReCeive \t", "receive", false, AnswerVerdict::kExact, Grade::kGood, "receive"},
        {"receive", "Receive", false, AnswerVerdict::kExact, Grade::kGood, "receive"},
        {"ice  cream", "ice cream", false, AnswerVerdict::kExact, Grade::kGood, "ice cream"},
        {"receive", "receive", true, AnswerVerdict::kExact, Grade::kHard, "receive"},
        // Each slip of a word of five letters or more.
        {"recieve", "receive", false, AnswerVerdict::kSlip, Grade::kHard, "rec[ie]ve"},
        {"receeve", "receive", false, AnswerVerdict::kSlip, Grade::kHard, "rece[e]ve"},
        {"recive", "receive", false, AnswerVerdict::kSlip, Grade::kHard, "rec[_]ive"},
        {"receivve", "receive", false, AnswerVerdict::kSlip, Grade::kHard, "recei[v]ve"},
        {"apple", "appel", false, AnswerVerdict::kSlip, Grade::kHard, "app[le]"},
        {"hello", "hallo", false, AnswerVerdict::kSlip, Grade::kHard, "h[e]llo"},
        // Short words allow no slip: one letter makes another word.
        {"cat", "cut", false, AnswerVerdict::kWrong, Grade::kAgain, "c[a]t"},
        {"bok", "book", false, AnswerVerdict::kWrong, Grade::kAgain, "b[_]ok"},
        {"bag", "bga", false, AnswerVerdict::kWrong, Grade::kAgain, "b[ag]"},
        // Two slips are a wrong answer.
        {"recieev", "receive", false, AnswerVerdict::kWrong, Grade::kAgain, nullptr},
        {"recevie", "receive", false, AnswerVerdict::kSlip, Grade::kHard, "rece[vi]e"},
        {"", "receive", false, AnswerVerdict::kWrong, Grade::kAgain, nullptr},
        // Several spellings in the bank text: each is right, each can be slipped.
        {"color", "colour/color", false, AnswerVerdict::kExact, Grade::kGood, "color"},
        {"Colour", "colour/color", false, AnswerVerdict::kExact, Grade::kGood, "colour"},
        {"colr", "colour/color", false, AnswerVerdict::kSlip, Grade::kHard, "col[_]r"},
        {"colour/color", "colour/color", false, AnswerVerdict::kWrong, Grade::kAgain, nullptr},
        {"gray", "grey / gray", false, AnswerVerdict::kExact, Grade::kGood, "gray"},
    };
    for (const Case& c : cases) {
        const AnswerCheck check = CheckAnswer(c.typed, c.word);
        EXPECT_EQ(check.verdict, c.verdict) << c.typed << " for " << c.word;
        EXPECT_EQ(GradeFor(check.verdict, c.heard_again), c.grade) << c.typed << " for " << c.word;
        if (c.marked) {
            EXPECT_EQ(MarkedAnswer(check), c.marked) << c.typed << " for " << c.word;
        }
    }
}

TEST(AnswerCheckTest, TheSpellingsOfABankWord) {
    EXPECT_EQ(AcceptedSpellings("colour/color"), (std::vector<std::string>{"colour", "color"}));
    EXPECT_EQ(AcceptedSpellings(" Grey / gray /"), (std::vector<std::string>{"grey", "gray"}));
    EXPECT_EQ(AcceptedSpellings("apple"), (std::vector<std::string>{"apple"}));
    EXPECT_EQ(AcceptedSpellings("/"), (std::vector<std::string>{"/"}));
}

}  // namespace
}  // namespace lintora::practice

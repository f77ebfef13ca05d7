#include "wordbank/range_rules.h"

#include <gtest/gtest.h>

namespace lintora::wordbank {
namespace {

TEST(RangeRulesTest, LeadingValueReadsTheNumberTheTextBeginsWith) {
    EXPECT_EQ(LeadingValue("12abc"), 12);
    EXPECT_EQ(LeadingValue("  7"), 7);
    EXPECT_EQ(LeadingValue("1 2"), 12);  // blanks inside the number are skipped
    EXPECT_EQ(LeadingValue("2.5x"), 2.5);
    EXPECT_EQ(LeadingValue("-3"), -3);
    EXPECT_EQ(LeadingValue("abc"), 0);
    EXPECT_EQ(LeadingValue(""), 0);
    EXPECT_EQ(LeadingValue("1e2"), 100);
    EXPECT_EQ(LeadingValue("3e"), 3);
}

TEST(RangeRulesTest, IntegerValueRoundsHalfToEvenAndRejectsWhatIsNoNumber) {
    EXPECT_EQ(IntegerValue("5"), 5);
    EXPECT_EQ(IntegerValue(" 5 "), 5);
    EXPECT_EQ(IntegerValue("2.5"), 2);
    EXPECT_EQ(IntegerValue("3.5"), 4);
    EXPECT_EQ(IntegerValue("32767"), 32767);
    EXPECT_EQ(IntegerValue("-32768"), -32768);
    EXPECT_EQ(IntegerValue("32768"), std::nullopt);
    EXPECT_EQ(IntegerValue("99999"), std::nullopt);
    EXPECT_EQ(IntegerValue("12ab"), std::nullopt);
    EXPECT_EQ(IntegerValue("inf"), std::nullopt);
    EXPECT_EQ(IntegerValue("0x10"), std::nullopt);
    EXPECT_EQ(IntegerValue(""), std::nullopt);
}

// Each row: what the learner typed, the bank's word count, what each box holds after its rule.
struct BoxCase {
    const char* typed;
    int32_t range_end;
    const char* start_box;
    const char* end_box;
};

TEST(RangeRulesTest, BoxesCorrectWhatIsTyped) {
    const BoxCase cases[] = {
        {"0", 50, "1", "50"},    // zero: start falls back to 1, end to the word count
        {"5", 50, "5", "5"},     // inside the range: kept
        {"49", 50, "49", "49"},  // just below the count
        {"50", 50, "1", "50"},   // equal to the count: only the start rejects it
        {"51", 50, "1", "50"},   // above the count
        {"", 50, "", ""},        // emptied while retyping: allowed
        {"abc", 50, "1", "50"},  // no number reads as 0
        {"7x", 50, "7x", "7x"},  // the leading value decides, the text stays
        {"1", 1, "1", "1"},      // a one-word bank: the start is 1 either way
        {"1", 0, "1", "0"},      // an empty bank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.typed + "', count " + std::to_string(c.range_end));
        EXPECT_EQ(CorrectRangeStart(c.typed, c.range_end), c.start_box);
        EXPECT_EQ(CorrectRangeEnd(c.typed, c.range_end), c.end_box);
    }
}

TEST(RangeRulesTest, ReadRangeTellsErrorsFromUnbuildableRanges) {
    auto one_word = ReadRange("5", "5");
    ASSERT_TRUE(one_word.has_value());
    EXPECT_TRUE(one_word->valid);
    EXPECT_EQ(one_word->start, 5);
    EXPECT_EQ(one_word->end, 5);

    EXPECT_FALSE(ReadRange("6", "5").has_value());
    EXPECT_FALSE(ReadRange("", "5").has_value());
    EXPECT_FALSE(ReadRange("1", "").has_value());

    // Digits followed by other characters pass the check but build no query.
    auto unbuildable = ReadRange("1", "9x");
    ASSERT_TRUE(unbuildable.has_value());
    EXPECT_FALSE(unbuildable->valid);
}

}  // namespace
}  // namespace lintora::wordbank

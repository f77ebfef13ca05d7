#pragma once

// Comparing words read from a list field by field, so a failure names the word and the field.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "wordbank/word_table.h"

namespace lintora::wordbank {

inline auto Fields(const Word& w) {
    return std::tie(w.serial, w.word, w.phonetic, w.definition, w.flag);
}

inline void ExpectWords(const std::vector<Word>& actual, const std::vector<Word>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < actual.size(); ++k) {
        EXPECT_EQ(Fields(actual[k]), Fields(expected[k])) << "word " << k;
    }
}

}  // namespace lintora::wordbank

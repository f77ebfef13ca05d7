#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/status.h"
#include "review/review_store.h"
#include "wordbank/word_table.h"

namespace lintora::review {

// How many never-reviewed words enter the review each day.
inline constexpr int32_t kDailyNewWords = 20;

// The identity of a bank: its absolute path and a SHA-256 fingerprint of its serials and
// words in serial order.  Marks, definitions and phonetics are left out, so marking words or
// correcting a definition keeps the bank the same bank.
BankIdentity IdentifyBank(const std::string& path, const std::vector<wordbank::Word>& words);

// One bank seen by the review store: all its words (serial order) and its id in the store.
struct BankReview {
    std::string path;
    std::vector<wordbank::Word> words;
    int64_t bank = 0;
};

// Reads a bank's words and finds (or registers) it in the store.
Status OpenBankReview(ReviewStore& store, const std::string& bank_path, BankReview* review);

// A word to review today.
struct DueWord {
    wordbank::Word word;
    bool first_time = false;  // never reviewed before
};

// Today's review at `now`: the bank's words due before the end of the learner's day, earliest
// first, then words of `selection` never reviewed, in serial order, as many as today's
// allowance of `new_limit` first reviews has left.
Status TodaysReview(ReviewStore& store, const BankReview& bank,
                    const std::vector<wordbank::Word>& selection, int64_t now, int32_t new_limit,
                    std::vector<DueWord>* due);

// Records a grade.  A word graded "again" is also marked as a new word in the bank, so the
// new-word filter shows it; no grade ever clears a mark.  The grade and its mark happen
// together or not at all: on a bank that cannot be written nothing is stored, and the error
// says why.  The grade is logged with `mode`.
Status GradeWord(ReviewStore& store, const BankReview& bank, int32_t serial, Grade grade,
                 int64_t at, CardState* after, std::string_view mode = kReviewGradeMode);

// The day the bank's next review falls on: the earliest due day of the words still in it.
Status NextReviewDay(ReviewStore& store, const BankReview& bank, std::optional<int64_t>* day);

}  // namespace lintora::review

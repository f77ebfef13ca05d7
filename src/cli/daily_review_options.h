#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/selection_options.h"
#include "common/status.h"
#include "review/bank_review.h"
#include "review/review_store.h"

namespace lintora::cli {

// The learner's review store, in the same private data folder the window uses.
Status OpenUserReviewStore(std::unique_ptr<review::ReviewStore>* store);

// "--at TIME" (ISO 8601: a date is the start of that local day, a time without an offset is
// local time) stands for now, so reviews can be replayed; absent, it is now.
Status ReadMoment(const std::optional<std::string>& at, int64_t* seconds);

// Today's review of the bank named in `options` at `now`: due words of the whole bank, then
// new words of the selection the options give.
Status LoadTodaysReview(review::ReviewStore& store, const SelectionOptions& options, int64_t now,
                        review::BankReview* bank, std::vector<review::DueWord>* due);

}  // namespace lintora::cli

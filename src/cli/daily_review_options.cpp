/*
 * Helpers the review commands share. They open the learner's review store in the per-user folder,
 * turn an optional --at time into seconds, and build today's review list. LoadTodaysReview reads
 * every word of the selection into memory and passes it, with the bank's review state, to
 * review::TodaysReview, using review::kDailyNewWords as the new-word count.
 */
#include "cli/daily_review_options.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "app/rules/app_paths.h"
#include "common/calendar_time.h"

namespace lintora::cli {

Status OpenUserReviewStore(std::unique_ptr<review::ReviewStore>* store) {
    // The window's name, so both find the same per-user folder.
    if (QCoreApplication::applicationName().isEmpty() ||
        QCoreApplication::applicationName() == "lintora-cli") {
        QCoreApplication::setApplicationName("LintoraStudy");
    }
    const std::string folder =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toStdString();
    if (folder.empty()) return Status::NotFound("no data folder for this user");
    LINTORA_RETURN_IF_ERROR(app::MakePrivateFolder(folder));
    return review::ReviewStore::Open(folder + "/" + review::kReviewStoreFile, store);
}

Status ReadMoment(const std::optional<std::string>& at, int64_t* seconds) {
    if (!at) {
        *seconds = NowSeconds();
        return Status::Ok();
    }
    return ParseIsoTime(*at, seconds);
}

Status LoadTodaysReview(review::ReviewStore& store, const SelectionOptions& options, int64_t now,
                        review::BankReview* bank, std::vector<review::DueWord>* due) {
    LINTORA_RETURN_IF_ERROR(review::OpenBankReview(store, options.bank, bank));
    wordbank::WordSet set;
    LINTORA_RETURN_IF_ERROR(OpenSelection(options, &set));
    std::vector<wordbank::Word> selection;
    for (int32_t i = 0; i < set.RecordCount(); ++i) {
        wordbank::Word word;
        LINTORA_RETURN_IF_ERROR(set.WordAt(i, &word));
        selection.push_back(std::move(word));
    }
    return review::TodaysReview(store, *bank, selection, now, review::kDailyNewWords, due);
}

}  // namespace lintora::cli

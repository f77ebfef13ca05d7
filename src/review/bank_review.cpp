/*
 * Ties a word bank file to its review history and builds each day's review from it. OpenBankReview
 * loads every word of the bank and looks the bank up in the store by the path and content hash
 * from IdentifyBank. The BankReview it fills is then passed to TodaysReview, GradeWord and
 * NextReviewDay; due cards, graded words and due days are checked against its word list, so words
 * removed from the bank are left out. GradeWord pairs an Again grade with marking the word new in
 * the bank file, giving the store one step to apply and one to undo.
 */
#include "review/bank_review.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "common/calendar_time.h"
#include "wordbank/serial_mark.h"
#include "wordbank/word_bank_file.h"
#include "wordbank/word_set.h"

namespace lintora::review {

// The hash covers each word's serial and text in list order but not definitions, so editing a
// definition keeps the identity, while renumbering, reordering or rewording changes it; the path
// is made absolute first.
BankIdentity IdentifyBank(const std::string& path, const std::vector<wordbank::Word>& words) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const auto& w : words) {
        const std::string line = std::to_string(w.serial) + '\t' + w.word + '\n';
        hash.addData(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
    }
    const QString absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    return {absolute.toStdString(), hash.result().toHex().toStdString()};
}

Status OpenBankReview(ReviewStore& store, const std::string& bank_path, BankReview* review) {
    wordbank::WordSet set;
    LINTORA_RETURN_IF_ERROR(
        set.Open(wordbank::WholeBankQuery(), wordbank::ConnectionString(bank_path)));
    review->path = bank_path;
    review->words.clear();
    review->words.reserve(static_cast<size_t>(set.RecordCount()));
    for (int32_t i = 0; i < set.RecordCount(); ++i) {
        wordbank::Word word;
        LINTORA_RETURN_IF_ERROR(set.WordAt(i, &word));
        review->words.push_back(std::move(word));
    }
    return store.FindBank(IdentifyBank(bank_path, review->words), &review->bank);
}

Status TodaysReview(ReviewStore& store, const BankReview& bank,
                    const std::vector<wordbank::Word>& selection, int64_t now, int32_t new_limit,
                    std::vector<DueWord>* due) {
    due->clear();
    // Cards due through today's local day number come first, in the store's order; new words
    // follow them.
    const int64_t today = LocalDayNumber(now);
    std::vector<DueCard> cards;
    LINTORA_RETURN_IF_ERROR(store.DueThrough(bank.bank, today, &cards));
    std::unordered_map<int32_t, const wordbank::Word*> by_serial;
    by_serial.reserve(bank.words.size());
    for (const auto& w : bank.words) by_serial.emplace(w.serial, &w);
    for (const auto& card : cards) {
        // A word removed from an edited bank keeps its history but is not asked.
        const auto found = by_serial.find(card.serial);
        if (found != by_serial.end()) due->push_back({*found->second, false});
    }

    // E.g. new_limit 20 with 15 first reviews since the start of today leaves 5 new words; with 25
    // already, max keeps the allowance at 0 instead of negative.
    int32_t introduced = 0;
    LINTORA_RETURN_IF_ERROR(
        store.CountFirstReviewsSince(bank.bank, LocalDayStart(today), &introduced));
    int32_t allowance = std::max(0, new_limit - introduced);
    if (allowance == 0) return Status::Ok();
    std::vector<int32_t> graded;
    LINTORA_RETURN_IF_ERROR(store.GradedSerials(bank.bank, &graded));
    const std::unordered_set<int32_t> seen(graded.begin(), graded.end());
    std::unordered_set<int32_t> taken;
    std::vector<const wordbank::Word*> fresh;
    for (const auto& w : selection) {
        // Skips words that ever had a grade and serials repeated in the selection, keeping the
        // first of each.
        if (!seen.contains(w.serial) && taken.insert(w.serial).second) fresh.push_back(&w);
    }
    // New words come in serial order, whatever order the selection had.
    std::stable_sort(fresh.begin(), fresh.end(),
                     [](const auto* a, const auto* b) { return a->serial < b->serial; });
    for (const auto* w : fresh) {
        // Post-decrement: an allowance of 2 takes two words and stops at the third.
        if (allowance-- == 0) break;
        due->push_back({*w, true});
    }
    return Status::Ok();
}

namespace {

bool Holds(const BankReview& bank, int32_t serial) {
    return std::any_of(bank.words.begin(), bank.words.end(),
                       [&](const auto& w) { return w.serial == serial; });
}

// True only when the single-serial query finds a record whose flag field is exactly "1"; any
// failure counts as not marked.
bool MarkedNew(const std::string& path, int32_t serial) {
    wordbank::WordSet set;
    std::string flag;
    return set.Open(wordbank::RangeQuery(serial, serial), wordbank::ConnectionString(path)).ok() &&
           set.RecordCount() > 0 && set.Field(wordbank::kFieldFlag, &flag).ok() && flag == "1";
}

}  // namespace

Status GradeWord(ReviewStore& store, const BankReview& bank, int32_t serial, Grade grade,
                 int64_t at, CardState* after, std::string_view mode) {
    if (!Holds(bank, serial)) {
        return Status::NotFound(bank.path + ": no word with serial " + std::to_string(serial));
    }
    AlongsideGrade mark;
    bool was_marked = false;
    // Only Again touches the bank. apply marks the word new; undo resets the flag to "0" only if
    // it was not "1" before apply, so an earlier mark survives. Both lambdas capture locals by
    // reference and are valid only during store.Grade.
    if (grade == Grade::kAgain) {
        mark.apply = [&]() -> Status {
            was_marked = MarkedNew(bank.path, serial);
            const Status s = wordbank::SetNewWordFlagOfSerial(bank.path, serial, "1");
            if (s.ok()) return s;
            const std::string why = "the grade was not stored, as the word cannot be marked new "
                                    "in the bank: " + s.message();
            // A failure keeps its system error code when it has one, so the caller can still tell
            // a failed system call from other errors.
            return s.system_error() != 0 ? Status::FromSystemError(s.system_error(), why)
                                         : Status::IOError(why);
        };
        mark.undo = [&] {
            if (!was_marked) wordbank::SetNewWordFlagOfSerial(bank.path, serial, "0");
        };
    }
    return store.Grade(bank.bank, serial, grade, at, after, mark, mode);
}

// Gives the earliest due day among the bank's current serials; cards of words no longer in the
// bank are filtered out.
Status NextReviewDay(ReviewStore& store, const BankReview& bank, std::optional<int64_t>* day) {
    std::unordered_set<int32_t> serials;
    serials.reserve(bank.words.size());
    for (const auto& w : bank.words) serials.insert(w.serial);
    return store.EarliestDue(
        bank.bank, [&](int32_t serial) { return serials.contains(serial); }, day);
}

}  // namespace lintora::review

// "练习" and "听写 MP3 与答题纸…": drills that ask the learner, and a dictation to take away.
#include <QCheckBox>
#include <QCoreApplication>
#include <filesystem>
#include <random>

#include "app/dialogs/practice_dialog.h"
#include "app/window/form1.h"
#include "common/calendar_time.h"
#include "common/error_text.h"
#include "common/file_attributes.h"
#include "practice/dictation_files.h"
#include "practice/review_recorder.h"
#include "recording/save_recording.h"

namespace lintora::app {
namespace {

// The save dialog shows only the .mp3 pattern, but the name chosen here is also the base of the
// .lrc and .pdf written beside it.
constexpr char kDictationFilter[] = "听写 MP3 与答题纸(*.mp3)";

// The chosen name without the extension the dialog may have added.
std::string DictationName(std::string path) {
    // Only a trailing ".mp3" is cut, and only when something precedes it: "day1.mp3" becomes
    // "day1", while a bare ".mp3" stays as it is.
    const std::string mp3 = ".mp3";
    if (path.size() > mp3.size() && path.compare(path.size() - mp3.size(), mp3.size(), mp3) == 0) {
        path.resize(path.size() - mp3.size());
    }
    return path;
}

}  // namespace

// Reads records 0 to RecordCount()-1 of gWordSet; a record whose WordAt fails is skipped, so the
// list can be shorter than the record count.
std::vector<wordbank::Word> Form1::SelectionWords() {
    std::vector<wordbank::Word> words;
    for (int32_t i = 0; i < state_.gWordSet.RecordCount(); ++i) {
        wordbank::Word word;
        if (state_.gWordSet.WordAt(i, &word).ok()) words.push_back(std::move(word));
    }
    return words;
}

void Form1::OpenPractice() {
    // While a practice dialog is open, the command only brings it to the front instead of starting
    // another.
    if (practice_dialog_) {
        practice_dialog_->raise();
        practice_dialog_->activateWindow();
        return;
    }
    review::BankReview bank;
    std::vector<review::DueWord> due;
    if (!StartTodaysWords("无法开始练习：", &bank, &due)) return;
    PracticeDialog::Words words;
    for (const auto& d : due) words.today.push_back(d.word);
    words.range = SelectionWords();  // the range was applied with today's words
    words.bank = bank.words;
    // A set practice_seed_ fixes the drill order; otherwise each opening draws a fresh seed.
    words.seed = practice_seed_ ? *practice_seed_ : std::random_device{}();
    // This must come before the recorder lambda, which moves bank away; forgotten keeps its own
    // copy.
    auto forgotten = [this, bank](const wordbank::Word& word) { ShowForgottenMark(bank, word); };
    auto recorder = [this, bank = std::move(bank)](practice::DrillMode mode) {
        // The review clock is read at each grade, not when the dialog opens.
        auto clock = [this] { return review_clock_ ? review_clock_() : NowSeconds(); };
        return practice::ReviewGradeRecorder(*review_store_, bank, clock, mode);
    };
    practice_dialog_ = new PracticeDialog(std::move(words), recorder, speech_, forgotten, this);
    practice_dialog_->setAttribute(Qt::WA_DeleteOnClose);
    practice_dialog_->show();
}

PracticeDialog* Form1::practice_dialog() const { return practice_dialog_.data(); }

void Form1::DictationFiles() {
    if (state_.mBankFile.empty()) {
        ShowMessage("无法生成听写：请先在左边选择一个词库");
        return;
    }
    // A pending range is applied first, so the words read below are the range the boxes show.
    if (state_.mRangeChanged) {
        ApplyRange();
        state_.mRangeChanged = false;
    }
    const std::vector<wordbank::Word> words = SelectionWords();
    if (words.empty()) {
        ShowMessage("无法生成听写：选中的范围里没有单词");
        return;
    }
    const std::optional<std::string> chosen =
        AskSaveFile(kDictationFilter, recording::RecordingSaver::StartFolder());
    if (!chosen) return;
    const std::string name = DictationName(*chosen);
    // Only the first existing file is asked about: one yes covers all three, and a no writes
    // nothing.
    for (const char* extension : {".mp3", ".lrc", ".pdf"}) {
        if (FileExists(name + extension)) {
            if (!AskYesNo(recording::ReplaceQuestion(name + extension))) return;
            break;
        }
    }
    practice::DictationOptions options;
    options.bank = BankName();
    SetBusy(true);
    // Lets the busy cursor show before the write blocks the window.
    QCoreApplication::processEvents();
    const Status written = practice::WriteDictation(words, options, synthesizer_, name);
    SetBusy(false);
    if (!written.ok()) ShowMessage("无法生成听写：" + ErrorTextForLearner(written));
}

}  // namespace lintora::app

// "今日复习" and "今日复习 MP3": spaced review of the open bank.
#include <QCheckBox>
#include <QSignalBlocker>

#include <filesystem>

#include "app/rules/app_paths.h"
#include "app/window/form1.h"
#include "app/dialogs/review_dialog.h"
#include "common/calendar_time.h"
#include "common/error_text.h"
#include "player/study_player.h"
#include "recording/recording_pass.h"
#include "review/review_session.h"

namespace lintora::app {

Status Form1::TodaysReviewWords(review::BankReview* bank, std::vector<review::DueWord>* due) {
    if (state_.mBankFile.empty()) return Status::NotFound("请先在左边选择一个词库");
    if (!review_store_) {
        LINTORA_RETURN_IF_ERROR(MakePrivateFolder(paths_.sys_dir));
        const Status opened = review::ReviewStore::Open(
            paths_.sys_dir + "/" + review::kReviewStoreFile, &review_store_);
        if (opened.IsCorruption()) {
            return Status::Corruption("复习记录文件已损坏，已原样保留（" + opened.message() + "）");
        }
        if (!opened.ok()) return Status::IOError("无法打开复习记录（" + opened.message() + "）");
    }
    // New words come from the selection, so a pending range edit counts, as for a recording.
    if (state_.mRangeChanged) {
        ApplyRange();
        state_.mRangeChanged = false;
    }
    std::vector<wordbank::Word> selection;
    for (int32_t i = 0; i < state_.gWordSet.RecordCount(); ++i) {
        wordbank::Word word;
        if (state_.gWordSet.WordAt(i, &word).ok()) selection.push_back(std::move(word));
    }
    LINTORA_RETURN_IF_ERROR(review::OpenBankReview(*review_store_, state_.mBankFile, bank));
    const int64_t now = review_clock_ ? review_clock_() : NowSeconds();
    return review::TodaysReview(*review_store_, *bank, selection, now, review::kDailyNewWords,
                                due);
}

void Form1::OpenReview() {
    if (review_dialog_) {
        review_dialog_->raise();
        review_dialog_->activateWindow();
        return;
    }
    review::BankReview bank;
    std::vector<review::DueWord> due;
    if (!StartTodaysWords("无法开始复习：", &bank, &due)) return;
    auto clock = [this] { return review_clock_ ? review_clock_() : NowSeconds(); };
    auto session = std::make_unique<review::ReviewSession>(*review_store_, std::move(bank),
                                                           std::move(due), clock);
    auto forgotten = [this](const review::BankReview& bank, const wordbank::Word& word) {
        ShowForgottenMark(bank, word);
    };
    review_dialog_ = new ReviewDialog(std::move(session), speech_, forgotten, this);
    review_dialog_->setAttribute(Qt::WA_DeleteOnClose);
    review_dialog_->show();
}

ReviewDialog* Form1::review_dialog() const { return review_dialog_.data(); }

bool Form1::StartTodaysWords(const std::string& cannot, review::BankReview* bank,
                             std::vector<review::DueWord>* due) {
    if (pass_ && pass_->recording()) {
        ShowMessage("正在录制 MP3，请先停止录制。");
        return false;
    }
    if (const Status s = TodaysReviewWords(bank, due); !s.ok()) {
        ShowMessage(cannot + ErrorTextForLearner(s));
        return false;
    }
    // The dialogs speak their own words; the study loop would talk over them.
    if (tool_[player::kButtonStop]->isEnabled()) Toolbar1_ButtonClick(player::kButtonStop);
    return true;
}

void Form1::ShowForgottenMark(const review::BankReview& bank, const wordbank::Word& word) {
    // The word was marked in the bank its review or drill was opened on.  Those dialogs are
    // modeless, so the window may show another bank by now: its box shows the mark only when
    // it shows that same word of that same bank.  The mark is stored already, so the box
    // changes without writing again.
    std::error_code error;
    if (state_.mBankFile.empty() ||
        !std::filesystem::equivalent(state_.mBankFile, bank.path, error)) {
        return;
    }
    wordbank::WordSet& set = state_.gWordSet;
    std::string serial, text;
    if (set.IsOpen() && !set.Bof() && !set.Eof() &&
        set.Field(wordbank::kFieldSerial, &serial).ok() &&
        set.Field(wordbank::kFieldWord, &text).ok() && serial == std::to_string(word.serial) &&
        text == word.word) {
        const QSignalBlocker quiet(check2_);
        check2_->setChecked(true);
    }
}

void Form1::ReviewMp3() {
    review::BankReview bank;
    std::vector<review::DueWord> due;
    if (const Status s = TodaysReviewWords(&bank, &due); !s.ok()) {
        ShowMessage("无法生成今日复习 MP3：" + ErrorTextForLearner(s));
        return;
    }
    if (due.empty()) {
        ShowMessage("今天没有要复习的单词。");
        return;
    }
    std::vector<recording::RecordingWord> words;
    for (const auto& d : due) words.push_back({d.word.word, d.word.definition, d.word.serial});
    // The pace, tags and spoken definitions of every recording; at the interval 0 there is no
    // pass to render.
    const int32_t interval = player_->step_interval();
    if (interval <= 0) return;
    recording::RenderOptions options;
    options.bank = BankName();
    options.speak_definitions = speech_settings_.speak_definitions;
    saver_->QuickRender(std::move(words), interval, synthesizer_, std::move(options));
}

}  // namespace lintora::app

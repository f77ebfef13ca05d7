// Recording in the window: the record, stop and save buttons, Timer3, the quick render command
// and the dialogs saving asks through.
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include "app/window/form1.h"
#include "app/dialogs/prompt.h"
#include "common/file_attributes.h"
#include "player/study_clock.h"
#include "player/study_player.h"
#include "recording/recording_pass.h"
#include "recording/recording_selection.h"

namespace lintora::app {

using wordbank::Control;

namespace {
constexpr char kMp3Filter[] = "mp3(*.mp3)";
// The same files with the lyrics in UTF-8 instead of GBK.
constexpr char kMp3Utf8LyricsFilter[] = "mp3，歌词 UTF-8(*.mp3)";
constexpr char kSaveTitle[] = "保存";
constexpr char kDiscardQuestion[] = "录音尚未保存，要放弃它吗？";
}  // namespace

void Form1::BuildRecording() {
    recording::RecordingHooks hooks;
    hooks.apply_range = [this] { ApplyRange(); };
    hooks.stop_playback_timer = [this] {
        SetTimerEnabled(player::StudyTimers::Timer::kTimer1, false);
    };
    hooks.set_step_timer = [this](bool running) { SetRecordingTimer(running); };
    hooks.start_clock = [this](int64_t) { clock_->Start(); };
    hooks.stop_clock = [this] { clock_->Stop(); };
    hooks.step_interval = [this] { return player_->step_interval(); };
    hooks.hold_step_timer = [this](int64_t ms) { HoldStepTimer(timer3_, ms); };
    pass_ = std::make_unique<recording::RecordingPass>(state_, *this, recorder_, paths_.sys_dir,
                                                       std::move(hooks));
    pass_->SetSpeech(&speech_, synthesizer_);
    saver_ = std::make_unique<recording::RecordingSaver>(paths_.sys_dir, *this, *this, recorder_);

    connect(command2_, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(command1_, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(command3_, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(&timer3_, &QTimer::timeout, this, &Form1::Timer3_Timer);
}

bool Form1::HasUnsavedRecording() const {
    if (pass_->recording()) return true;
    // A take of this session that no save has taken away yet; a save under way keeps its own.
    return take_made_ && !saver_->busy() &&
           FileExists(sound::ScratchWavPath(paths_.sys_dir));
}

bool Form1::ConfirmDiscardRecording() {
    return !HasUnsavedRecording() || AskYesNo(kDiscardQuestion);
}

void Form1::Command2_Click() {
    // A new recording starts by deleting the last one.
    if (!ConfirmDiscardRecording()) return;
    pass_->Command2_Click();
    if (pass_->recording()) take_made_ = true;
}

void Form1::Timer3_Timer() {
    // A step held back for a definition counts the interval again from here.
    if (step_interval_ms_ > 0 && timer3_.interval() != step_interval_ms_) {
        timer3_.setInterval(step_interval_ms_);
    }
    pass_->Timer3_Timer();
}

void Form1::Command1_Click() {
    pass_->Command1_Click();
}

void Form1::Command3_Click() {
    saver_->Command3_Click(pass_->Tags(BankName()));
}

void Form1::QuickMp3() {
    if (saver_->busy()) {
        ShowMessage(std::string(recording::kBusySavingText));
        return;
    }
    // A pending range is applied first; the end box then shows the last word rendered.  If no
    // render starts, that box goes back to what the learner had.
    if (state_.mRangeChanged) {
        ApplyRange();
        state_.mRangeChanged = false;
    }
    const std::string range_end = Caption(Control::Text2);
    const bool range_changed = state_.mRangeChanged;
    std::vector<recording::RecordingWord> words;
    if (!recording::CollectRecordingWords(
             state_, *this, [this] { ApplyRange(); }, &words)
             .ok()) {
        return;  // an empty selection: nothing to render, as the record button does nothing
    }
    // At the interval 0 a pass never steps, so there is no recording to render either.
    const int32_t interval = player_->step_interval();
    if (interval > 0) {
        recording::RenderOptions options;
        options.bank = BankName();
        options.speak_definitions = speech_settings_.speak_definitions;
        if (saver_->QuickRender(std::move(words), interval, synthesizer_, std::move(options))) {
            return;
        }
    }
    SetCaption(Control::Text2, range_end);
    state_.mRangeChanged = range_changed;
}

std::string Form1::BankName() const {
    return QFileInfo(QString::fromStdString(state_.mBankFile)).completeBaseName().toStdString();
}

void Form1::StopRecorderForBankSwitch() {
    sound::StopRecorder(recorder_, paths_.sys_dir);
    if (pass_ && pass_->recording()) {
        pass_->Abandon();
        // The bank switch re-enables the other controls a recording locked; these two it does
        // not know about.
        SetEnabled(Control::Combo1, true);
        SetEnabled(Control::Check2, true);
    }
}

std::optional<std::string> Form1::AskSaveFile(const std::string& filter, const std::string& folder,
                                              std::string* chosen_filter) {
    const QString filters = QString::fromStdString(filter);
    if (dialog_hooks_.save_path) {
        std::optional<std::string> path = dialog_hooks_.save_path(filter, folder);
        if (path && chosen_filter != nullptr) {
            *chosen_filter = dialog_hooks_.save_filter ? dialog_hooks_.save_filter(filter)
                                                       : filters.section(";;", 0, 0).toStdString();
        }
        return path;
    }
    // Names are taken as typed: the extension is appended by the caller, and an existing file
    // is asked about there.  The first filter starts selected.
    QString selected = filters.section(";;", 0, 0);
    const QString chosen =
        QFileDialog::getSaveFileName(this, kSaveTitle, QString::fromStdString(folder), filters,
                                     &selected, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) return std::nullopt;
    if (chosen_filter != nullptr) *chosen_filter = selected.toStdString();
    return chosen.toStdString();
}

std::optional<recording::SaveTarget> Form1::AskSavePath(const std::string& folder) {
    std::string filter;
    const std::optional<std::string> path =
        AskSaveFile(std::string(kMp3Filter) + ";;" + kMp3Utf8LyricsFilter, folder, &filter);
    if (!path) return std::nullopt;
    return recording::SaveTarget{*path, filter == kMp3Utf8LyricsFilter
                                            ? recording::LrcEncoding::kUtf8
                                            : recording::LrcEncoding::kGbk};
}

bool Form1::AskYesNo(const std::string& question) {
    if (dialog_hooks_.yes_no) return dialog_hooks_.yes_no(question);
    return AskPromptQuestion(this, QString::fromStdString(question));
}

void Form1::SetBusy(bool busy) {
    // Over the main window only, and not modal: the learner may go on studying meanwhile.
    if (busy) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

}  // namespace lintora::app

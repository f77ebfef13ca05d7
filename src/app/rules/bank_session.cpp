#include "app/rules/bank_session.h"

#include <algorithm>

#include "common/error_text.h"
#include "player/word_display.h"
#include "wordbank/range_rules.h"
#include "wordbank/word_bank_file.h"

namespace lintora::app {

using wordbank::Control;

namespace {
constexpr char kRangeError[] = "选词范围错误!";
constexpr char kCannotOpenBank[] = "无法打开词库：";
}  // namespace

BankSession::BankSession(wordbank::StudyState& state, wordbank::StudyView& view,
                         std::string word_dir, SessionHooks hooks)
    : state_(state), view_(view), word_dir_(std::move(word_dir)), hooks_(std::move(hooks)) {}

void BankSession::EnableBankControls() {
    view_.SetEnabled(Control::Check1, true);
    view_.SetEnabled(Control::Tool1, true);
    view_.SetEnabled(Control::Tool4, true);
    view_.SetEnabled(Control::Tool5, true);
    view_.SetEnabled(Control::Tool2, false);
    view_.SetEnabled(Control::Command1, false);
    view_.SetEnabled(Control::Command2, true);
    view_.SetEnabled(Control::Command3, true);
    if (hooks_.stop_timers) hooks_.stop_timers();
    view_.SetCaption(Control::Label4, "00:00:00");
    view_.SetChecked(Control::Check1, false);
    view_.SetVisible(Control::Line1, true);
    view_.SetEnabled(Control::Text1, true);
    view_.SetEnabled(Control::Text2, true);
    view_.SetEnabled(Control::Command2, true);
    view_.SetEnabled(Control::MenuCards, true);
    view_.SetEnabled(Control::MenuWordList, true);
    view_.SetEnabled(Control::MenuQuickMp3, true);
}

void BankSession::OpenWholeBank(const std::string& path) {
    state_.gWordSet.Close();
    // The bank left behind goes back to its stored state; with none open yet this write fails
    // on the empty path and is skipped.
    (void)wordbank::WriteMarker(state_.mBankFile, wordbank::kMarkerClosed);
    state_.mBankFile = path;
    (void)wordbank::WriteMarker(state_.mBankFile, wordbank::kMarkerOpen);
    state_.gConnString = wordbank::ConnectionString(path);
    state_.gQuery = wordbank::WholeBankQuery();
    const Status opened = state_.gWordSet.Open(state_.gQuery, state_.gConnString);
    // A bank that cannot be opened leaves an empty selection, not the counts of the bank before
    // it: nothing to play, a range of "1 至 0".  The learner is told why, without having to
    // dismiss a box before going on.
    state_.mWordCount = opened.ok() ? state_.gWordSet.RecordCount() : 0;
    if (opened.ok()) return;
    // Nothing that works on a bank is offered for one that is not open.
    for (Control control : {Control::Check1, Control::Tool1, Control::Tool4, Control::Tool5,
                            Control::Command2, Control::Text1, Control::Text2,
                            Control::MenuCards, Control::MenuWordList, Control::MenuQuickMp3}) {
        view_.SetEnabled(control, false);
    }
    view_.ShowNotice(kCannotOpenBank + ErrorTextForLearner(opened));
}

void BankSession::OpenBank(const BankRef& bank) {
    if (hooks_.stop_recorder) hooks_.stop_recorder();
    EnableBankControls();
    OpenWholeBank(wordbank::BankPath(word_dir_, bank.folder, bank.bank));

    view_.SetCaption(Control::Text1, "");
    view_.SetCaption(Control::Text2, "");
    state_.mPosition = 1;
    view_.SetSliderMinimum(1);
    view_.SetSliderValue(1);
    view_.SetSliderMaximum(state_.mWordCount);
    // The end box reaches the highest serial: the word count in a bank numbered 1..N, more when
    // the numbers have gaps, so that no word lies beyond the range.
    state_.mRangeEnd =
        state_.gWordSet.IsOpen() ? state_.gWordSet.HighestSerial() : state_.mWordCount;
    view_.SetCaption(Control::Text1, "1");
    view_.SetCaption(Control::Text2, std::to_string(state_.mRangeEnd));

    player::ShowFirstWord(state_, view_);
    if (hooks_.speech) player::SpeakWordOnDisplay(view_, *hooks_.speech);
    state_.mRangeChanged = false;  // the box changes above are no edit of the learner's
}

void BankSession::Text1Changed() {
    const std::string text = view_.Caption(Control::Text1);
    const std::string corrected = wordbank::CorrectRangeStart(text, state_.mRangeEnd);
    // Setting the box runs this rule again on the new text, which then stays.
    if (corrected != text) view_.SetCaption(Control::Text1, corrected);
    state_.mRangeChanged = true;
}

void BankSession::Text2Changed() {
    const std::string text = view_.Caption(Control::Text2);
    const std::string corrected = wordbank::CorrectRangeEnd(text, state_.mRangeEnd);
    if (corrected != text) view_.SetCaption(Control::Text2, corrected);
    state_.mRangeChanged = true;
}

void BankSession::ApplyRange(const std::optional<BankRef>& selected) {
    const auto range =
        wordbank::ReadRange(view_.Caption(Control::Text1), view_.Caption(Control::Text2));
    if (!range) {
        view_.ShowMessage(kRangeError);
        view_.SetCaption(Control::Text1, "1");
        view_.SetCaption(Control::Text2, std::to_string(state_.mRangeEnd));
        return;
    }
    state_.gWordSet.Close();
    if (selected) {
        state_.gConnString = wordbank::ConnectionString(
            wordbank::BankPath(word_dir_, selected->folder, selected->bank));
    }
    // A box that holds no 16-bit number builds no query: the selection then stays empty.
    if (range->valid) {
        state_.gQuery = view_.IsChecked(Control::Check1)
                            ? wordbank::NewWordRangeQuery(range->start, range->end)
                            : wordbank::RangeQuery(range->start, range->end);
        (void)state_.gWordSet.Open(state_.gQuery, state_.gConnString);
    }
    state_.mWordCount = state_.gWordSet.IsOpen() ? state_.gWordSet.RecordCount() : 0;
    view_.SetSliderMinimum(1);
    view_.SetSliderMaximum(state_.mWordCount);
    view_.SetSliderValue(1);
    state_.mPosition = 1;
    (void)state_.gWordSet.MoveFirst();
    player::ShowFirstWord(state_, view_);
}

void BankSession::MarkNewWord() {
    if (restoring_mark_) return;
    wordbank::WordSet& set = state_.gWordSet;
    // With no bank open (or past the last row) there is no row to mark; the box alone changes.
    if (!set.IsOpen() || set.Bof() || set.Eof()) return;
    const std::string flag = view_.IsChecked(Control::Check2) ? "1" : "0";
    Status s = set.SetNewWordFlag(flag);
    if (s.IsStale()) s = MarkAfterReload(flag);
    if (s.ok()) return;
    // The click was not stored (a read-only bank, a disk error): the box goes back to what the
    // bank holds, so the learner does not believe in a mark that is not there, and learns why.
    std::string stored;
    const bool marked = set.Field(wordbank::kFieldFlag, &stored).ok() && stored == "1";
    restoring_mark_ = true;
    view_.SetChecked(Control::Check2, marked);
    restoring_mark_ = false;
    view_.ShowMessage(std::string(kMarkNotStoredText) + ErrorTextForLearner(s));
}

Status BankSession::MarkAfterReload(const std::string& flag) {
    wordbank::WordSet& set = state_.gWordSet;
    const std::optional<int64_t> serial = set.CurrentSerial();
    const std::string word = view_.Caption(Control::Label5);
    // The same selection, read from the bank as it is now.
    Status s = set.Open(state_.gQuery, state_.gConnString);
    state_.mWordCount = s.ok() ? set.RecordCount() : 0;
    view_.SetSliderMaximum(state_.mWordCount);
    if (!s.ok()) return s;
    (void)set.MoveFirst();
    for (int32_t i = 0; i < set.RecordCount(); ++i, (void)set.MoveNext()) {
        std::string found;
        if (set.CurrentSerial() == serial && set.Field(wordbank::kFieldWord, &found).ok() &&
            found == word) {
            state_.mPosition = i + 1;
            view_.SetSliderValue(state_.mPosition);
            return set.SetNewWordFlag(flag);
        }
    }
    // The word on display stays on display; the cursor stands where it stood, within the bank.
    state_.mPosition = std::clamp(state_.mPosition, 1, std::max(state_.mWordCount, 1));
    (void)set.MoveFirst();
    (void)set.Move(state_.mPosition - 1);
    view_.SetSliderValue(state_.mPosition);
    return Status::NotFound("“" + word + "”已不在词库中：词库已被另一个程序改变");
}

}  // namespace lintora::app

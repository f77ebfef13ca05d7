/*
 * Chooses which words a recording covers from the open word set, either for a timed pass or for a
 * rendered one. TakeRecordingRange applies a pending range edit, caps the count at
 * kMaxRecordedWords, leaves the cursor on the last word taken and copies its serial into Text2.
 * CollectRecordingWords calls it, copies the first limit words, then puts the cursor back on the
 * word that was on display.
 */
#include "recording/recording_selection.h"

#include <string>

namespace lintora::recording {

using wordbank::Control;

namespace {

// Does nothing unless mRangeChanged is set, and the flag is cleared even with no hook, so a second
// call in a row skips the query.
void ApplyPendingRange(wordbank::StudyState& state, const std::function<void()>& apply_range) {
    if (!state.mRangeChanged) return;
    if (apply_range) apply_range();
    state.mRangeChanged = false;
}

}  // namespace

int16_t TakeRecordingRange(wordbank::StudyState& state, wordbank::StudyView& view,
                           const std::function<void()>& apply_range) {
    ApplyPendingRange(state, apply_range);
    if (state.mWordCount <= 0) return 0;
    int16_t limit = 0;
    (void)state.gWordSet.MoveFirst();
    // E.g. with 250 words, Move(99) from the first lands on the 100th and the limit is 100; with
    // 40 words, MoveLast and a limit of 40.
    if (state.mWordCount > kMaxRecordedWords) {
        (void)state.gWordSet.Move(kMaxRecordedWords - 1);
        limit = kMaxRecordedWords;
    } else {
        (void)state.gWordSet.MoveLast();
        limit = static_cast<int16_t>(state.mWordCount);
    }
    std::string serial;
    if (state.gWordSet.Field(wordbank::kFieldSerial, &serial).ok()) {
        view.SetCaption(Control::Text2, serial);
    }
    return limit;
}

Status CollectRecordingWords(wordbank::StudyState& state, wordbank::StudyView& view,
                             const std::function<void()>& apply_range,
                             std::vector<RecordingWord>* words) {
    // Applying the range puts a new word on display, so the cursor is noted after it.
    ApplyPendingRange(state, apply_range);
    const int32_t on_display = state.gWordSet.Position();
    const int16_t limit = TakeRecordingRange(state, view, apply_range);
    words->clear();
    Status status;
    // A failed read stops the loop and is returned only after the cursor is restored; words read
    // before it stay in `words`.
    for (int32_t i = 0; i < limit && status.ok(); ++i) {
        wordbank::Word word;
        status = state.gWordSet.WordAt(i, &word);
        if (status.ok()) words->push_back({word.word, word.definition, word.serial});
    }
    // The cursor marks the word on display, which rendering does not change.
    if (state.gWordSet.MoveFirst().ok() && on_display > 0) {
        (void)state.gWordSet.Move(on_display);
    }
    if (!status.ok()) return status;
    if (words->empty()) return Status::InvalidArgument("recording: the selection holds no words");
    return Status::Ok();
}

}  // namespace lintora::recording

#pragma once

#include <functional>
#include <optional>
#include <string>

#include "speech/speech_engine.h"
#include "wordbank/study_state.h"
#include "wordbank/study_view.h"

namespace lintora::app {

// The message when a new-word mark cannot be stored; the reason follows.
inline constexpr std::string_view kMarkNotStoredText = "生词标记未能保存：";

// A bank node of the tree: the folder node's text and the bank node's text.
struct BankRef {
    std::string folder;
    std::string bank;
};

// What switching banks needs from the parts of the window outside the word store.
struct SessionHooks {
    std::function<void()> stop_recorder;  // stop, save to the scratch WAV, close all
    std::function<void()> stop_timers;    // playback, clock and recording timers
    speech::SpeechEngine* speech = nullptr;
};

// The bank switching, range and new-word rules of the main window, over the shared state and
// the abstract view, so tests drive them without widgets.  Every step ignores its own failure
// and the sequence goes on: a bank that cannot be opened leaves an empty selection and display,
// and a notice that does not wait for the learner says why.
class BankSession {
  public:
    BankSession(wordbank::StudyState& state, wordbank::StudyView& view, std::string word_dir,
                SessionHooks hooks);

    // A click on a bank node: stops playback and recording, closes the bank left behind (marker
    // 0), opens `bank` whole (marker 1), resets the range boxes and shows and speaks its first
    // word.
    void OpenBank(const BankRef& bank);

    // The change rules of the range boxes; the view runs them on every change of the text.
    void Text1Changed();
    void Text2Changed();

    // Rebuilds the selection from the range boxes and the new-word filter.  `selected` is the
    // bank node selected in the tree; without one the connection text stays as it is.  Shows
    // "选词范围错误!" and resets the boxes for an empty box or an end below the start.
    void ApplyRange(const std::optional<BankRef>& selected);

    // Stores the new-word box's state in the word on display.  When it cannot be stored, the
    // box shows the stored state again and a message says why.  A bank that another program
    // replaced or changed since it was opened is read again first; the mark goes to the word on
    // display (the same serial and word), wherever it now lies, or nowhere when it is gone.
    void MarkNewWord();

  private:
    void EnableBankControls();
    Status MarkAfterReload(const std::string& flag);
    void OpenWholeBank(const std::string& path);

    bool restoring_mark_ = false;  // the box is being set back; that is no click to store
    wordbank::StudyState& state_;
    wordbank::StudyView& view_;
    std::string word_dir_;
    SessionHooks hooks_;
};

}  // namespace lintora::app

#pragma once

#include <cstdint>
#include <string>

#include "wordbank/word_set.h"

namespace lintora::wordbank {

// The state that the main window's handlers share about the open bank and its selection.  The
// window owns one; the bank switching, range, player, recording and export rules all read and
// write it, so none of them needs a widget to be tested.
struct StudyState {
    WordSet gWordSet;           // the current selection
    std::string gConnString;    // connection text of the open bank
    std::string gQuery;         // query text of the current selection
    int32_t mWordCount = 0;     // words in the current selection
    int32_t mPosition = 0;      // 1-based position of the word on display
    int32_t mRangeEnd = 0;      // the bank's highest serial, taken when it was opened
    bool mRangeChanged = false; // a range box was edited and not applied yet
    // The word on display has had its definition revealed.  Every rule that shows a new word
    // clears it and the reveal step sets it, so playback, stepping and recording share one
    // two-phase rhythm whichever of them put the word on screen.
    bool mDefinitionShown = false;
    std::string mBankFile;      // path of the bank whose marker byte is 1; empty before any
};

}  // namespace lintora::wordbank

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "recording/instant_render.h"
#include "wordbank/study_state.h"
#include "wordbank/study_view.h"

namespace lintora::recording {

// A recording covers at most this many words of the selection.
inline constexpr int16_t kMaxRecordedWords = 100;

// The selection rules of a recording start: a pending range edit is applied (apply_range, then
// mRangeChanged cleared); at most 100 words are taken from the first; the range end box Text2
// gets the [序号] of the last one taken (counting as a range edit, so the next query ends
// there).  Returns the number of words taken (mRecordLimit), 0 for an empty selection.  The
// cursor is left on the last word taken.
int16_t TakeRecordingRange(wordbank::StudyState& state, wordbank::StudyView& view,
                           const std::function<void()>& apply_range);

// The same rules for a recording rendered without waiting: fills `words` with the words a pass
// would record.  The cursor (the word on display) is left where it was.
Status CollectRecordingWords(wordbank::StudyState& state, wordbank::StudyView& view,
                             const std::function<void()>& apply_range,
                             std::vector<RecordingWord>* words);

}  // namespace lintora::recording

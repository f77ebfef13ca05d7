#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "speech/speech_engine.h"
#include "wordbank/study_state.h"
#include "wordbank/study_view.h"

namespace lintora::player {

// The word display of the main window: Label5 word, Label6 phonetic, Label8/Label9 brackets
// (shown only around a non-empty phonetic; the view places Label9), Label7 definition, Check2
// the new-word flag.  Every rule that puts a word on screen goes through these functions.

// The new-word flag as the box reads it: the text as a 16-bit number (blanks around it allowed,
// halves rounded to even); nothing for an empty or non-numeric text or one out of range.
std::optional<int16_t> FlagNumber(std::string_view text);

// Empties the captions of Label5, Label6, Label7, Label8 and Label9.
void ClearWordDisplay(wordbank::StudyView& view);

// Shows the current record of the selection without its definition: word, phonetic with
// brackets, Check2 from the flag; mDefinitionShown becomes false.  A field that cannot be read
// (no current record) leaves its control as it was.
void ShowCurrentRecord(wordbank::StudyState& state, wordbank::StudyView& view);

// Empties the display, then shows the current record (definition hidden, nothing spoken).
void ShowFirstWord(wordbank::StudyState& state, wordbank::StudyView& view);

// The reveal step: sets Label7 to the definition of the current record and mDefinitionShown to
// true.  The step counts even when the field cannot be read (false then), so a word with an
// unreadable or empty definition still takes exactly one reveal step.
bool RevealDefinition(wordbank::StudyState& state, wordbank::StudyView& view);

// Speaks Label5's caption, the only text the program ever speaks.
void SpeakWordOnDisplay(const wordbank::StudyView& view, speech::SpeechEngine& speech);

}  // namespace lintora::player

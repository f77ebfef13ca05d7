#include "player/word_display.h"

#include <string>

namespace lintora::player {

using wordbank::Control;

void ClearWordDisplay(wordbank::StudyView& view) {
    for (Control label :
         {Control::Label5, Control::Label6, Control::Label7, Control::Label8, Control::Label9}) {
        view.SetCaption(label, "");
    }
}

void ShowCurrentRecord(wordbank::StudyState& state, wordbank::StudyView& view) {
    state.mDefinitionShown = false;
    std::string value;
    if (state.gWordSet.Field(wordbank::kFieldWord, &value).ok()) {
        view.SetCaption(Control::Label5, value);
    }
    if (state.gWordSet.Field(wordbank::kFieldPhonetic, &value).ok()) {
        view.SetCaption(Control::Label6, value);
    }
    if (!view.Caption(Control::Label6).empty()) {
        view.SetCaption(Control::Label8, "[");
        view.SetCaption(Control::Label9, "]");
    }
    if (state.gWordSet.Field(wordbank::kFieldFlag, &value).ok()) {
        // The flag is stored as text; "1" marks a new word, anything else reads as unmarked.
        view.SetChecked(Control::Check2, value == "1");
    }
}

void ShowFirstWord(wordbank::StudyState& state, wordbank::StudyView& view) {
    ClearWordDisplay(view);
    ShowCurrentRecord(state, view);
}

bool RevealDefinition(wordbank::StudyState& state, wordbank::StudyView& view) {
    state.mDefinitionShown = true;
    std::string definition;
    if (!state.gWordSet.Field(wordbank::kFieldDefinition, &definition).ok()) return false;
    view.SetCaption(Control::Label7, definition);
    return true;
}

void SpeakWordOnDisplay(const wordbank::StudyView& view, SpeechEngine& speech) {
    speech.Speak(view.Caption(Control::Label5), kSpeakFlags);
}

}  // namespace lintora::player

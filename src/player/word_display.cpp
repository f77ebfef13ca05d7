/*
 * Fills the main window's word labels and new-word box from the selection's current record,
 * reveals its definition and speaks the shown word. ShowCurrentRecord clears the shared
 * mDefinitionShown and RevealDefinition sets it, marking each word's phase.
 */
#include "player/word_display.h"

#include <charconv>
#include <cmath>
#include <string>

namespace lintora::player {

using wordbank::Control;

std::optional<int16_t> FlagNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // std::from_chars takes a leading minus but no plus, so one plus is dropped first: " +3 "
    // reads 3.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole trimmed text must parse: "2x" and "" give nothing, while "-0.6" rounds to -1 and
    // checks the box.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const double rounded = std::nearbyint(number);  // halves go to the even neighbour
    if (rounded < -32768 || rounded > 32767) return std::nullopt;
    return static_cast<int16_t>(rounded);
}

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
        // The flag is text read as a number; an empty or non-numeric flag (older banks) leaves
        // the box as it was, so the box never writes a made-up mark back into such a word.
        if (const auto flag = FlagNumber(value)) view.SetChecked(Control::Check2, *flag != 0);
    }
}

void ShowFirstWord(wordbank::StudyState& state, wordbank::StudyView& view) {
    ClearWordDisplay(view);
    // ShowCurrentRecord never empties Label7, Label8 or Label9, so this clear is what removes the
    // last word's definition and brackets.
    ShowCurrentRecord(state, view);
}

bool RevealDefinition(wordbank::StudyState& state, wordbank::StudyView& view) {
    // Set before the read, so the early return still advances the phase, leaving Label7 as it was.
    state.mDefinitionShown = true;
    std::string definition;
    if (!state.gWordSet.Field(wordbank::kFieldDefinition, &definition).ok()) return false;
    view.SetCaption(Control::Label7, definition);
    return true;
}

void SpeakWordOnDisplay(const wordbank::StudyView& view, speech::SpeechEngine& speech) {
    speech.Speak(view.Caption(Control::Label5), speech::kSpeakFlags);
}

}  // namespace lintora::player

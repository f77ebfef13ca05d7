#pragma once

#include <QByteArray>
#include <string>
#include <vector>

#include "cards/card_renderer.h"
#include "cards/card_sheet.h"
#include "common/status.h"

namespace lintora::practice {

// What the answer sheet of a dictation holds: a title, then one numbered writing line per
// word, in two columns when the longest word fits half the page; then answer-key pages with
// each number's word, phonetic and definition.  Text is vector text with its fonts embedded.
// Needs a QGuiApplication (cards::EnsureGuiApplication).
struct DictationSheet {
    std::string title;
    std::vector<cards::CardText> words;  // in dictation order; the serial is not printed
    cards::PaperSize paper = cards::PaperSize::kA4;
};

// The sheet needs two columns' room for a word of up to this many letters.
inline constexpr size_t kTwoColumnLetters = 14;

Status RenderDictationSheet(const DictationSheet& sheet, QByteArray* pdf);

}  // namespace lintora::practice

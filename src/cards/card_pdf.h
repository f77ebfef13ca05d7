#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cards/card_renderer.h"
#include "cards/card_sheet.h"
#include "common/status.h"
#include "wordbank/study_state.h"
#include "wordbank/word_set.h"

class QByteArray;

namespace lintora::cards {

// Prints cards into one PDF: sheets of cards in a grid with light cut marks and a page number
// in the margin, text as vector text with its fonts embedded.  Without backs a card shows the
// word, its phonetic, the definition in full and the serial.  With backs a card's front shows
// only the word and phonetic, and every sheet of fronts is followed by a sheet with the
// definitions and serials, each row mirrored so that duplex printing puts every back behind its
// front.  Needs a QGuiApplication (see EnsureGuiApplication).
Status RenderCardPdf(const std::vector<CardText>& cards, const PrintOptions& options,
                     QByteArray* pdf);

// The cards of every word of the selection (no cap) into the PDF file at `path`.  The file is
// written under the program's rule for every file it writes: whole or not at all, a replaced
// file keeps its permission bits (not its times), a read-only one is left as it is.  A word that
// cannot be read fails the whole PDF rather than leaving a hole in it.  *printed, when given,
// receives the number of cards.
Status WriteCardPdf(const wordbank::WordSet& words, const PrintOptions& options,
                    const std::string& path, int32_t* printed = nullptr);

// The menu command "打印单词卡片…" up to its dialog: applies a pending range edit (through
// `apply_range`, then clears the flag) and returns how many cards the PDF would hold, the whole
// selection; 0 means there is nothing to print and no dialog opens.
int32_t PreparePrintCards(wordbank::StudyState& state, const std::function<void()>& apply_range);

}  // namespace lintora::cards

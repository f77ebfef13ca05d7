#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <string>

#include "cards/card_layout.h"
#include "cards/dib_section.h"

namespace lintora::cards {

// The texts of one card, UTF-8.  The phonetic is Unicode IPA (convert stored codes first);
// an empty phonetic is drawn without brackets.
struct CardText {
    std::string word;
    std::string phonetic;
    std::string definition;
    std::string serial;
};

// The card background: deep blue darkening towards the right edge, with a lighter sweep curving
// from the upper left towards the lower right.  The same art serves the main display panel at
// other sizes.
QImage CardBackground(int width, int height);

// Draws cards of one size on an off-screen canvas of exactly the card's size.  Keeps its canvas,
// background and fonts between cards, so one renderer serves a whole export pass.  Needs a
// QGuiApplication (see EnsureGuiApplication).
class CardRenderer {
  public:
    explicit CardRenderer(CardSize size);

    const CardLayout& layout() const { return layout_; }

    // Draws one card and returns the canvas (valid until the next Render).
    const QImage& Render(const CardText& text);
    // Draws one card and commits it into `dib` (made at the card size).
    void Render(const CardText& text, cDIBSection* dib);

  private:
    void DrawDefinition(class QPainter& painter, const QString& definition);

    CardLayout layout_;
    QImage background_;
    QImage canvas_;
    QFont word_font_, bracket_font_, phonetic_font_, definition_font_, serial_font_;
    QHash<char32_t, double> definition_advance_;  // twips, filled as characters turn up
};

// Creates an off-screen QGuiApplication when the process has no application object yet, so the
// command-line tool and the tests can draw text without a display.
void EnsureGuiApplication();

}  // namespace lintora::cards

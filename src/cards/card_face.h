#pragma once

#include <QFont>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "cards/card_renderer.h"

class QPainter;

namespace lintora::cards {

// The font families of printed cards, in the order a character looks for its glyph: Latin,
// digits and IPA first, then Chinese.
const QStringList& CardFontFamilies();
// Those families, regular and bold, as a PDF's text maps look its codes up.
QList<QRawFont> CardRawFonts();

// Draws the faces of printed cards with vector text.  Sizes are given in points and drawn at
// `units_per_point` painter units per point.  Text never leaves the rectangle it is given: a
// long word or phonetic gets a smaller font, a long definition is wrapped and, when the lines
// do not fit, set smaller until they do.
class CardFacePainter {
  public:
    CardFacePainter(QPainter* painter, double units_per_point, double card_height_points);

    // The front: the word, its phonetic in brackets and, unless the definition goes on the
    // back, a rule, the definition and the serial in the lower right corner.
    void DrawFront(const QRectF& content, const CardText& text, bool with_definition);
    // The back: the definition centred, the serial in the lower right corner.
    void DrawBack(const QRectF& content, const CardText& text);

  private:
    // Draws one line of text at `top`, shrunk to `width` when longer; returns its height.
    double DrawLine(const QString& text, QFont font, const QRectF& box, Qt::Alignment align);
    // Draws a wrapped paragraph inside `box` at the largest size up to `points` that fits.
    void DrawParagraph(const QString& text, double points, const QRectF& box, Qt::Alignment align);
    void DrawSerial(const QRectF& content, const QString& serial);
    QFont Font(const QFont& base, double points) const;

    QPainter* painter_;
    double unit_;
    double scale_;  // text sizes follow the card's height: 8 and 10 to a sheet differ
    QFont word_font_, phonetic_font_, definition_font_, serial_font_;
};

}  // namespace lintora::cards

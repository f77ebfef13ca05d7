#pragma once

#include <QFont>
#include <QSize>
#include <QString>

namespace lintora::app {

// Text wrapped at words inside a box of fixed size: the font is stepped down one pixel at a time
// from its own size until the wrapped text fits, but not below `min_pixel_size`; text that does
// not fit even then is cut and ends in "…".  The result's font and text are what to show.
struct FittedText {
    QFont font;
    QString text;
};
FittedText FitWrappedText(const QString& text, const QFont& font, QSize box, int min_pixel_size);

// True when `text` wrapped at words in `font` fits inside `box`.
bool WrappedTextFits(const QString& text, const QFont& font, QSize box);

}  // namespace lintora::app

/*
 * Fits word-wrapped text into a fixed box. First the font shrinks one pixel at a time down to a
 * floor; if that is not enough, the text is cut and an ellipsis is added. WrappedTextFits is the
 * single measure both steps use, so they agree with each other.
 */
#include "app/window/fit_text.h"

#include <QFontMetrics>
#include <QRect>
#include <QTextBoundaryFinder>

namespace lintora::app {

bool WrappedTextFits(const QString& text, const QFont& font, QSize box) {
    // The same wrapping the label draws with.
    const QRect needed =
        QFontMetrics(font).boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, text);
    return needed.height() <= box.height() && needed.width() <= box.width();
}

FittedText FitWrappedText(const QString& text, const QFont& font, QSize box, int min_pixel_size) {
    FittedText fitted{font, text};
    // A point-sized font reports a pixelSize of -1, so its line height serves as the starting
    // pixel size instead.
    int size = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    fitted.font.setPixelSize(size);
    // For example, with a start of 20 and a floor of 12, sizes 20, 19 and so on are tried,
    // stopping at the first that fits or at 12.
    while (!WrappedTextFits(text, fitted.font, box) && size > min_pixel_size) {
        fitted.font.setPixelSize(--size);
    }
    if (WrappedTextFits(text, fitted.font, box)) return fitted;

    // The longest start, cut at a character boundary, that fits with the ellipsis after it.
    const QString ellipsis = QStringLiteral("…");
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype low = 0;
    qsizetype high = text.size();
    // A binary search for the longest prefix that fits with the ellipsis. Middle rounds up, so
    // setting low = middle always moves forward; if even an empty prefix fails, low ends at 0.
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (WrappedTextFits(text.left(middle) + ellipsis, fitted.font, box)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    characters.setPosition(low);
    // The length found may split a grapheme, such as a surrogate pair; stepping back to the
    // previous boundary keeps characters whole.
    if (!characters.isAtBoundary()) characters.toPreviousBoundary();
    // A negative position is treated as a cut at 0.
    const qsizetype cut = characters.position() < 0 ? 0 : characters.position();
    // trimmed drops whitespace at the cut, so the ellipsis follows a word directly.
    fitted.text = text.left(cut).trimmed() + ellipsis;
    return fitted;
}

}  // namespace lintora::app

#pragma once

#include <QByteArray>
#include <QList>
#include <QRawFont>
#include <QString>
#include <functional>

namespace lintora::cards {

// Gives, for a code a text map names, the character that was really drawn with that glyph; the
// code itself when it stands.
using CodeResolver = std::function<char16_t(char16_t code)>;

// Mends the text maps (ToUnicode CMaps) of a PDF written by Qt so that copied or extracted text
// is the text that was drawn.  A font often draws several characters with one glyph: in a
// Simplified Chinese font "马" shares its glyph with the radical "⻢" and "入" with the Kangxi
// radical "⼊", and the writer names every glyph by the lowest code that reaches it, so "马"
// would read back as "⻢".  Each code the map names goes through `resolve`.  The maps are plain
// text of fixed-width hexadecimal codes and every replacement has the same width, so no offset
// in the file changes.
void MendTextMaps(QByteArray* pdf, const CodeResolver& resolve);

// The resolver for a document whose text is `drawn`, set in `fonts`: a code that was not drawn
// becomes the drawn character that one of the fonts shows with the same glyph.
CodeResolver DrawnTextResolver(const QString& drawn, const QList<QRawFont>& fonts);

}  // namespace lintora::cards

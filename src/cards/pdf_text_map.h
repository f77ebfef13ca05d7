#pragma once

#include <QByteArray>

namespace lintora::cards {

// Mends the text maps (ToUnicode CMaps) of a PDF written by Qt so that copied or extracted text
// is the text that was drawn.  A CJK font draws a Kangxi radical (U+2F00..U+2FD5) with the same
// glyph as the ideograph it stands for, and the writer names every glyph by the lowest code
// that reaches it, so "入" would read back as "⼊" and "人" as "⼈".  Each such radical is put
// back to its ideograph.  The maps are plain text of fixed-width hexadecimal codes and every
// replacement has the same width, so no offset in the file changes.
void MendTextMaps(QByteArray* pdf);

}  // namespace lintora::cards

/*
 * Turns a UTF-32 text into one LineStart per character plus one for the end. It hands a UTF-16
 * copy of the text to Qt's line-boundary finder, then maps each boundary the finder reports back
 * to the character that the boundary falls before.
 */
#include "cards/line_starts.h"

#include <QString>
#include <QTextBoundaryFinder>

namespace lintora::cards {

std::vector<LineStart> LineStarts(std::u32string_view text) {
    std::vector<LineStart> starts(text.size() + 1, LineStart::kNo);
    const QString utf16 = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
    // The finder counts UTF-16 units; a character outside the basic plane takes two.
    std::vector<size_t> index_of(static_cast<size_t>(utf16.size()) + 1, 0);
    // index_of maps each UTF-16 offset where a character starts to that character's index.
    // Example: for "a😀b" the characters take units 0, 1..2 and 3, so index_of holds 0→0, 1→1, 3→2
    // and the end 4→3.
    size_t unit = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        index_of[unit] = i;
        unit += text[i] > 0xFFFF ? 2 : 1;
    }
    index_of[unit] = text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, utf16);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        const auto reasons = finder.boundaryReasons();
        LineStart& start = starts[index_of[static_cast<size_t>(at)]];
        if (reasons & QTextBoundaryFinder::MandatoryBreak) {
            start = LineStart::kMandatory;
        } else if (reasons & QTextBoundaryFinder::BreakOpportunity) {
            start = LineStart::kAllowed;
        }
    }
    return starts;
}

}  // namespace lintora::cards

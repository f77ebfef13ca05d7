#include "cards/pdf_text_map.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace lintora::cards {
namespace {

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Rewrites the four-digit code at `at` (just after '<') to what `resolve` makes of it.
void MendCode(char* at, const CodeResolver& resolve) {
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = at[i];
        code = code * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    const char16_t drawn = resolve(static_cast<char16_t>(code));
    if (drawn == code) return;
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(drawn));
    std::copy(hex, hex + 4, at);
}

// Inside one "beginbf… endbf…" block: the codes a line maps to.  A line of a range block is
// "<first> <last> <code>" or "<first> <last> [<code> …]"; of a character block "<glyph> <code>".
// A range whose first and last differ maps a run of glyphs to a run of codes; it cannot be
// mended in place and is left as it is (the writer makes such runs rarely, and only where the
// codes of consecutive new glyphs follow each other).
void MendBlock(char* begin, char* end, bool ranges, const CodeResolver& resolve) {
    char* line = begin;
    while (line < end) {
        char* line_end = line;
        while (line_end < end && *line_end != '\n') ++line_end;
        // The four-digit hexadecimal tokens of the line, in order.
        std::vector<char*> tokens;
        bool array = false;
        for (char* p = line; p < line_end; ++p) {
            if (*p == '[') array = true;
            if (*p == '<' && p + 5 < line_end && p[5] == '>' && IsHex(p[1]) && IsHex(p[2]) &&
                IsHex(p[3]) && IsHex(p[4])) {
                tokens.push_back(p + 1);
            }
        }
        const size_t count = tokens.size();
        if (ranges) {
            if (array) {
                for (size_t i = 2; i < count; ++i) MendCode(tokens[i], resolve);
            } else if (count == 3 && std::equal(tokens[0], tokens[0] + 4, tokens[1])) {
                MendCode(tokens[2], resolve);
            }
        } else if (count == 2) {
            MendCode(tokens[1], resolve);
        }
        line = line_end + 1;
    }
}

void MendBlocks(QByteArray* pdf, qsizetype from, qsizetype to, const char* open, const char* close,
                bool ranges, const CodeResolver& resolve) {
    qsizetype at = from;
    while ((at = pdf->indexOf(open, at)) >= 0 && at < to) {
        const qsizetype body = at + static_cast<qsizetype>(qstrlen(open));
        const qsizetype end = pdf->indexOf(close, body);
        if (end < 0 || end > to) return;
        MendBlock(pdf->data() + body, pdf->data() + end, ranges, resolve);
        at = end;
    }
}

}  // namespace

void MendTextMaps(QByteArray* pdf, const CodeResolver& resolve) {
    qsizetype at = 0;
    while ((at = pdf->indexOf("begincmap", at)) >= 0) {
        const qsizetype end = pdf->indexOf("endcmap", at);
        if (end < 0) return;
        MendBlocks(pdf, at, end, "beginbfrange", "endbfrange", true, resolve);
        MendBlocks(pdf, at, end, "beginbfchar", "endbfchar", false, resolve);
        at = end;
    }
}

CodeResolver DrawnTextResolver(const QString& drawn, const QList<QRawFont>& fonts) {
    // Each character once, and per font the glyph of each: the first character wins a glyph.
    QSet<char16_t> seen;
    QString characters;
    for (const QChar c : drawn) {
        if (!c.isSurrogate() && !seen.contains(c.unicode())) {
            seen.insert(c.unicode());
            characters += c;
        }
    }
    QList<QHash<quint32, char16_t>> by_glyph;
    for (const QRawFont& font : fonts) {
        QHash<quint32, char16_t> glyphs;
        const QList<quint32> indexes = font.glyphIndexesForString(characters);
        for (qsizetype i = 0; i < indexes.size() && i < characters.size(); ++i) {
            if (indexes[i] != 0 && !glyphs.contains(indexes[i])) {
                glyphs.insert(indexes[i], characters[i].unicode());
            }
        }
        by_glyph.push_back(std::move(glyphs));
    }
    return [seen, fonts, by_glyph](char16_t code) -> char16_t {
        if (seen.contains(code)) return code;
        const QString text(QChar{code});
        for (qsizetype f = 0; f < fonts.size(); ++f) {
            const QList<quint32> glyph = fonts[f].glyphIndexesForString(text);
            if (glyph.size() != 1 || glyph[0] == 0) continue;
            const auto it = by_glyph[f].constFind(glyph[0]);
            if (it != by_glyph[f].constEnd()) return *it;
        }
        return code;
    };
}

}  // namespace lintora::cards

#include "cards/pdf_text_map.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace lintora::cards {
namespace {

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The ideograph a Kangxi radical decomposes to, or 0.
char16_t IdeographFor(unsigned code) {
    if (code < 0x2F00 || code > 0x2FD5) return 0;
    const QString radical(QChar(static_cast<char16_t>(code)));
    const QString ideograph = radical.normalized(QString::NormalizationForm_KC);
    return ideograph.size() == 1 && ideograph != radical ? ideograph.at(0).unicode() : 0;
}

// Rewrites the four-digit code at `at` (just after '<') when it names a radical.
void MendCode(char* at) {
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = at[i];
        code = code * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    if (const char16_t ideograph = IdeographFor(code)) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(ideograph));
        for (int i = 0; i < 4; ++i) at[i] = hex[i];
    }
}

// Inside one "beginbf… endbf…" block: the codes a line maps to.  A line of a range block is
// "<first> <last> <code>" or "<first> <last> [<code> …]"; of a character block "<glyph> <code>".
// A range whose first and last differ maps to a run of codes that cannot be mended in place;
// the writer makes such runs only from glyphs whose codes follow each other, never radicals
// in practice, and they are left as they are.
void MendBlock(char* begin, char* end, bool ranges) {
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
                for (size_t i = 2; i < count; ++i) MendCode(tokens[i]);
            } else if (count == 3 && std::equal(tokens[0], tokens[0] + 4, tokens[1])) {
                MendCode(tokens[2]);
            }
        } else if (count == 2) {
            MendCode(tokens[1]);
        }
        line = line_end + 1;
    }
}

void MendBlocks(QByteArray* pdf, qsizetype from, qsizetype to, const char* open,
                const char* close, bool ranges) {
    qsizetype at = from;
    while ((at = pdf->indexOf(open, at)) >= 0 && at < to) {
        const qsizetype body = at + static_cast<qsizetype>(qstrlen(open));
        const qsizetype end = pdf->indexOf(close, body);
        if (end < 0 || end > to) return;
        MendBlock(pdf->data() + body, pdf->data() + end, ranges);
        at = end;
    }
}

}  // namespace

void MendTextMaps(QByteArray* pdf) {
    qsizetype at = 0;
    while ((at = pdf->indexOf("begincmap", at)) >= 0) {
        const qsizetype end = pdf->indexOf("endcmap", at);
        if (end < 0) return;
        MendBlocks(pdf, at, end, "beginbfrange", "endbfrange", true);
        MendBlocks(pdf, at, end, "beginbfchar", "endbfchar", false);
        at = end;
    }
}

}  // namespace lintora::cards

/*
 * Converts between plain text and the HTML that Anki keeps in note fields. FieldFromText escapes
 * text and turns its line breaks into <br>. TextFromField goes the other way: it drops hidden
 * parts, turns break and block tags into newlines, strips the remaining tags and then decodes
 * entities. LineFromField flattens that result to one line.
 */
#include "anki/field_text.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace lintora::anki {
namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Entities Qt Core has no decoder for: the numeric ones and the few names editors write.
QString DecodeEntities(const QString& text) {
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,8});"));
    static const struct {
        const char* name;
        char16_t value;
    } kNamed[] = {{"amp", u'&'},     {"lt", u'<'},      {"gt", u'>'},     {"quot", u'"'},
                  {"apos", u'\''},   {"nbsp", u' '},    {"ensp", u' '},   {"emsp", u' '},
                  {"thinsp", u' '},  {"middot", u'·'},  {"ndash", u'–'},  {"mdash", u'—'},
                  {"hellip", u'…'}, {"lsquo", u'‘'},  {"rsquo", u'’'}, {"ldquo", u'“'},
                  {"rdquo", u'”'}};
    QString out;
    qsizetype done = 0;
    auto matches = entity.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        const QString body = m.captured(1);
        QString replacement;
        if (body.startsWith(u'#')) {
            bool ok = false;
            const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
            const uint code = body.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        } else {
            for (const auto& named : kNamed) {
                if (body == QLatin1String(named.name)) replacement = QChar(named.value);
            }
        }
        if (replacement.isNull()) continue;  // unknown: left as written
        // `done` marks the end of the last replaced entity; the text between matches is copied
        // unchanged.
        out += text.mid(done, m.capturedStart() - done) + replacement;
        done = m.capturedEnd();
    }
    return out + text.mid(done);
}

}  // namespace

std::string FieldFromText(std::string_view text) {
    // Escaping runs before any <br> is inserted, so the inserted tags stay markup. "\r\n" is
    // folded first so that it yields one <br>, not two.
    QString html = FromUtf8(text).toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    html.replace(u'\n', QStringLiteral("<br>"));
    return html.toStdString();
}

std::string TextFromField(std::string_view html) {
    using Option = QRegularExpression::PatternOption;
    static const QRegularExpression hidden(
        QStringLiteral("<!--.*?-->|<(style|script)\\b.*?</\\1\\s*>|\\[sound:[^\\]]*\\]"),
        Option::CaseInsensitiveOption | Option::DotMatchesEverythingOption);
    static const QRegularExpression breaks(
        QStringLiteral("<\\s*(br|/?div|/?p|/?li|/?tr|/?h[1-6])\\b[^>]*>"),
        Option::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = FromUtf8(html);
    // The order matters. Hidden parts go before tags are stripped, or the text inside style and
    // script would survive. Breaks become newlines before the tags go. Entities are decoded last,
    // so an escaped "&lt;b&gt;" ends as the text <b> and is not removed as a tag.
    text.remove(hidden);
    text.replace(breaks, QStringLiteral("\n"));
    text.remove(tags);
    text = DecodeEntities(text);
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        const QString simple = line.simplified();
        if (!simple.isEmpty()) lines << simple;
    }
    return lines.join(u'\n').toStdString();
}

// Byte-wise replacement is enough, because a '\n' byte never occurs inside a multi-byte UTF-8
// character.
std::string LineFromField(std::string_view html) {
    std::string text = TextFromField(html);
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

}  // namespace lintora::anki

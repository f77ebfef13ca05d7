/*
 * Reads the bytes of a KVTML 2.0 file into a KvtmlDocument through one QXmlStreamReader held by a
 * Walker, after checking that UTF-16 and UTF-8 input stays in its encoding so that such an error
 * can name a line. ReadKvtmlDocument checks the root element and its version, then hands each
 * <identifiers>, <entries> and <lessons> section to its reader; all of them advance the same
 * reader and leave it on the section's end tag. Texts are read through Walker::ElementText, which
 * trims or keeps white space by xml:space. Entity problems are kept as the Walker's first problem,
 * checked once the root is reached and again after the whole file has been read. The serial tag
 * helpers build and parse the "序号 N" comment.
 */
#include "wordbank/word_list_kvtml_document.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

#include "common/text_encoding.h"

namespace lintora::wordbank {
namespace {

std::string Utf8(QStringView s) {
    return s.toString().toStdString();
}

// Trims only the four XML space characters, unlike QString::trimmed, which also drops other
// Unicode white space; e.g. "\t apple \n" gives "apple", while a leading U+3000 stays.
QString TrimXmlSpace(const QString& s) {
    qsizetype begin = 0, end = s.size();
    while (begin < end && IsXmlSpace(s[begin])) ++begin;
    while (end > begin && IsXmlSpace(s[end - 1])) --end;
    return s.mid(begin, end - begin);
}

// Walks the document, keeping the first problem met and the xml:space setting in force.
class Walker {
public:
    // fromRawData does not copy, so the bytes must outlive the Walker and its reader.
    Walker(std::string_view bytes, std::string name)
        : xml_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))),
          name_(std::move(name)) {}

    QXmlStreamReader& xml() { return xml_; }
    const std::string& name() const { return name_; }
    Status& problem() { return problem_; }

    // The text of the current element with its children's text, read in a loop rather than by
    // recursion; the reader ends on the element's end.
    QString ElementText() {
        // Starts from the element's own xml:space; a descendant that says "preserve" keeps the
        // whole text untrimmed.
        bool preserve = Preserves();
        QString text;
        // depth starts at 1 for the element already open, so the loop stops on that element's own
        // end tag; e.g. <text>a<b>c</b></text> gives "ac" and leaves the reader on </text>. atEnd
        // stops it on an error or a cut-off file.
        for (int depth = 1; depth > 0 && !xml_.atEnd();) {
            switch (xml_.readNext()) {
                case QXmlStreamReader::StartElement:
                    ++depth;
                    preserve = preserve || Preserves();
                    break;
                case QXmlStreamReader::EndElement:
                    --depth;
                    break;
                case QXmlStreamReader::Characters:
                    text += xml_.text();
                    break;
                case QXmlStreamReader::EntityReference:
                    // The reader reports a reference it cannot expand as this token; the problem
                    // is only noted, so reading goes on and the first problem is returned at the
                    // end.
                    NoteProblem(" line " + std::to_string(xml_.lineNumber()) + ": the entity &" +
                                Utf8(xml_.name()) +
                                "; is not defined in the file; it is not read");
                    break;
                default:
                    break;
            }
        }
        return preserve ? text : TrimXmlSpace(text);
    }

    // Refuses external entities the document declares: their text would come from elsewhere.
    void CheckDeclarations() {
        for (const QXmlStreamEntityDeclaration& d : xml_.entityDeclarations()) {
            // An entity with neither a system nor a public id is internal and passes; the message
            // shows the system id, else the public one.
            if (d.systemId().isEmpty() && d.publicId().isEmpty()) continue;
            NoteProblem(": the external entity &" + Utf8(d.name()) + "; (" +
                        Utf8(d.systemId().isEmpty() ? d.publicId() : d.systemId()) +
                        ") is declared; external entities are not read");
        }
    }

    void NoteProblem(const std::string& where_and_what) {
        // Only the first problem is kept, so the message names the earliest one met.
        if (problem_.ok()) problem_ = Status::InvalidArgument(name_ + where_and_what);
    }

private:
    bool Preserves() const {
        // Looks up xml:space by the XML namespace URI, which the xml prefix is always bound to;
        // only the exact value "preserve" counts.
        return xml_.attributes().value(QLatin1String("http://www.w3.org/XML/1998/namespace"),
                                       QLatin1String("space")) == u"preserve";
    }

    QXmlStreamReader xml_;
    std::string name_;
    Status problem_;
};

bool IsTrue(const QString& text) {
    // The text is already trimmed by ElementText, so " true " counts, but "True" or "1" do not.
    return text == u"true";
}

void ReadIdentifiers(Walker* w, KvtmlDocument* doc) {
    QXmlStreamReader& xml = w->xml();
    // Called on <identifiers>; readNextStartElement returns false at its end tag. Children other
    // than <identifier> are skipped whole.
    while (xml.readNextStartElement()) {
        if (xml.name() != u"identifier") {
            xml.skipCurrentElement();
            continue;
        }
        KvtmlIdentifier identifier;
        identifier.id = xml.attributes().value("id").toString().trimmed();
        // position counts identifiers in file order from 1, so the first one declared gets 1.
        identifier.position = static_cast<int>(doc->identifiers.size()) + 1;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"name") {
                identifier.name = w->ElementText();
            } else if (xml.name() == u"locale") {
                identifier.locale = w->ElementText();
            } else {
                xml.skipCurrentElement();
            }
        }
        doc->identifiers.push_back(std::move(identifier));
    }
}

void ReadTranslation(Walker* w, KvtmlEntry* entry) {
    QXmlStreamReader& xml = w->xml();
    // The id is read before moving on, since the attributes belong to the current start element.
    const QString id = xml.attributes().value("id").toString().trimmed();
    KvtmlTranslation t;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"text") {
            t.text = w->ElementText();
        } else if (xml.name() == u"comment") {
            t.comment = w->ElementText();
        } else if (xml.name() == u"pronunciation") {
            t.pronunciation = w->ElementText();
        } else if (xml.name() == u"inquery") {
            // Older writers put the mark into a translation rather than into the entry.
            entry->in_query |= IsTrue(w->ElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
    entry->translations.emplace(id, std::move(t));  // the first of two with one id counts
}

void ReadEntries(Walker* w, KvtmlDocument* doc) {
    QXmlStreamReader& xml = w->xml();
    while (xml.readNextStartElement()) {
        if (xml.name() != u"entry") {
            xml.skipCurrentElement();
            continue;
        }
        KvtmlEntry entry;
        // An entry without an id gets an empty one; the line is the start tag's, for messages
        // about the entry.
        entry.id = xml.attributes().value("id").toString().trimmed();
        entry.line = xml.lineNumber();
        while (xml.readNextStartElement()) {
            if (xml.name() == u"translation") {
                ReadTranslation(w, &entry);
            } else if (xml.name() == u"inquery") {
                entry.in_query |= IsTrue(w->ElementText());
            } else {
                xml.skipCurrentElement();
            }
        }
        // Entries are kept even when empty, so the caller can count them.
        doc->entries.push_back(std::move(entry));
    }
}

// Lessons nest as deep as a file likes; a stack, not recursion, follows them.
void ReadLessons(Walker* w, KvtmlDocument* doc) {
    QXmlStreamReader& xml = w->xml();
    std::vector<bool> in_marks;  // per open container: it or one around it is the marks lesson
    int depth = 0;               // elements open below <lessons>
    while (!xml.atEnd()) {
        // Called on <lessons>; only containers raise depth, and every other element below is
        // consumed with its end tag, so the EndElement tokens seen here belong to containers or,
        // at depth 0, to </lessons>.
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == 0) return;
            --depth;
            if (xml.name() == u"container") in_marks.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"container") {
            ++depth;
            // A new container inherits its parent's mark, so lessons nested in the marks lesson
            // count as well; e.g. <container><name>生词</name><container><entry
            // id="7"/></container></container> puts "7" in the set.
            in_marks.push_back(!in_marks.empty() && in_marks.back());
        } else if (xml.name() == u"name" && !in_marks.empty()) {
            // ElementText ends on </name>, so that end tag never reaches the loop and depth stays
            // right; an entry listed before its container's name is judged by the mark in force
            // when it is read.
            if (w->ElementText() == QStringView(kMarksLesson)) in_marks.back() = true;
        } else if (xml.name() == u"entry" && !in_marks.empty()) {
            if (in_marks.back()) {
                doc->entries_in_marks_lesson.insert(
                    xml.attributes().value("id").toString().trimmed());
            }
            // Consumes the entry's end tag, which would otherwise lower depth.
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
}

// The encoding the XML declaration names ("" when it names none), read from its first line.
std::string DeclaredEncoding(std::string_view bytes) {
    // Looks only at a declaration at the very start; e.g. <?xml version="1.0" encoding='UTF-8'?>
    // gives "utf-8". Without "?>" the search runs over the rest of the bytes.
    if (!bytes.starts_with("<?xml")) return "";
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return "";
    const size_t open = declaration.find_first_of("\"'", at);
    if (open == std::string_view::npos) return "";
    // The closing quote must match the opening one.
    const size_t close = declaration.find(declaration[open], open + 1);
    if (close == std::string_view::npos) return "";
    std::string encoding(declaration.substr(open + 1, close - open - 1));
    for (char& c : encoding) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return encoding;
}

// Names the line where the bytes leave the file's encoding, for the two the XML reader would not
// name: UTF-16, where it would put a replacement character for a lone surrogate without a word,
// and UTF-8 (declared, or by default), where it says only that something somewhere is wrong.
Status CheckEncoding(std::string_view bytes, const std::string& name) {
    bool big_endian = false;
    bool utf16 = true;
    // A byte-order mark FF FE means little-endian and FE FF big-endian; without one, "<?" written
    // in UTF-16 is recognised by where its zero bytes fall.
    if (bytes.starts_with("\xFF\xFE")) {
        bytes.remove_prefix(2);
    } else if (bytes.starts_with("\xFE\xFF")) {
        bytes.remove_prefix(2);
        big_endian = true;
    } else if (bytes.starts_with(std::string_view("\0<\0?", 4))) {
        big_endian = true;
    } else if (!bytes.starts_with(std::string_view("<\0?\0", 4))) {
        utf16 = false;
    }
    int line = 1;
    if (utf16) {
        // On failure the line left in line is the one named.
        if (Utf16ToUtf8(bytes, big_endian, &line)) return Status::Ok();
        return Status::InvalidArgument(name + " line " + std::to_string(line) +
                                       ": not valid UTF-16 (a lone surrogate or a cut-off "
                                       "character)");
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    // Input that does not begin with "<" is passed on, so the XML reader reports it as not KVTML.
    if (first == std::string_view::npos || bytes[first] != '<') return Status::Ok();  // not XML
    const std::string encoding = DeclaredEncoding(bytes);
    // Other declared encodings are left to the XML reader.
    if (!encoding.empty() && encoding != "utf-8" && encoding != "utf8") return Status::Ok();
    if (IsValidUtf8(bytes)) return Status::Ok();
    // Line by line, line counts from 1 and rises only when a line passes, so the break leaves it
    // on the first bad line; e.g. a bad byte on the third line gives 3.
    for (size_t start = 0; start < bytes.size(); ++line) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        if (!IsValidUtf8(bytes.substr(start, end - start))) break;
        start = end + 1;
    }
    return Status::InvalidArgument(name + " line " + std::to_string(line) +
                                   ": not valid UTF-8, the encoding the file " +
                                   (encoding.empty() ? "has by default" : "declares"));
}

}  // namespace

QString KvtmlSerialTag(int32_t serial) {
    // KvtmlSerialTag(12) gives "序号 12".
    return QString::fromUtf16(kSerialTag) + u' ' + QString::number(serial);
}

std::optional<int32_t> ParseKvtmlSerialTag(const QString& comment) {
    const QString tag = QString::fromUtf16(kSerialTag);
    // The space after the tag is optional, since the rest is trimmed: "序号12" also reads as 12,
    // while "序号 12 a" gives nothing.
    if (!comment.startsWith(tag)) return std::nullopt;
    const QString digits = comment.mid(tag.size()).trimmed();
    // At most 10 digits, so toLongLong cannot overflow; the range check then rejects "序号 0" and
    // "序号 2147483648".
    if (digits.isEmpty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    const qint64 value = digits.toLongLong();
    if (value < 1 || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

Status ReadKvtmlDocument(std::string_view bytes, const std::string& name, KvtmlDocument* doc) {
    // The encoding is checked first, so a bad byte is named by its line rather than by the
    // reader's general error.
    LINTORA_RETURN_IF_ERROR(CheckEncoding(bytes, name));
    Walker walker(bytes, name);
    QXmlStreamReader& xml = walker.xml();
    // Skips the prolog (declaration, comments, DTD) up to the root, checking the DTD's entity
    // declarations as it passes.
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
        if (xml.tokenType() == QXmlStreamReader::DTD) walker.CheckDeclarations();
    }
    if (xml.tokenType() != QXmlStreamReader::StartElement) {
        if (xml.hasError()) {
            return Status::InvalidArgument(name + ": not a KVTML file: line " +
                                           std::to_string(xml.lineNumber()) + ": " +
                                           xml.errorString().toStdString());
        }
        return Status::InvalidArgument(name + ": not a KVTML file (no XML element in it)");
    }
    // An external entity fails the read before any content is taken.
    LINTORA_RETURN_IF_ERROR(walker.problem());
    if (xml.name() != u"kvtml") {
        return Status::InvalidArgument(name + ": not a KVTML file (its XML root element is <" +
                                       Utf8(xml.name()) + ">, not <kvtml>)");
    }
    const QString version = xml.attributes().value("version").toString().trimmed();
    // Accepts "2" and any "2.x"; a missing version is named as 1 in the message.
    if (version != u"2" && !version.startsWith(u"2.")) {
        return Status::NotSupported(
            name + ": KVTML version " + (version.isEmpty() ? "1" : version.toStdString()) +
            "; only KVTML 2.0 is read (KWordQuiz and Parley save their lists in it)");
    }
    // A section that appears twice is read twice, its items appended to those before.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"identifiers") {
            ReadIdentifiers(&walker, doc);
        } else if (xml.name() == u"entries") {
            ReadEntries(&walker, doc);
        } else if (xml.name() == u"lessons") {
            ReadLessons(&walker, doc);
        } else {
            xml.skipCurrentElement();
        }
    }
    while (!xml.atEnd()) xml.readNext();  // what follows the root must still be well-formed
    // Any error met while reading, including in the sections above, is reported here with its
    // line.
    if (xml.hasError()) {
        return Status::InvalidArgument(name + " line " + std::to_string(xml.lineNumber()) +
                                       ": not well-formed XML: " +
                                       xml.errorString().toStdString());
    }
    // A noted entity problem fails the read even though the XML itself was well-formed.
    return walker.problem();
}

}  // namespace lintora::wordbank

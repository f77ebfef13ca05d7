#include "wordbank/word_list_kvtml.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "wordbank/word_list_rules.h"

namespace lintora::wordbank {
namespace {

struct Identifier {
    QString id;
    QString name;
    QString locale;
};

struct Translation {
    QString text;
    QString comment;
    QString pronunciation;
};

struct Entry {
    QString id;
    qint64 line = 0;
    bool in_query = false;
    std::map<QString, Translation> translations;  // by identifier id
};

struct Document {
    std::vector<Identifier> identifiers;
    std::vector<Entry> entries;
};

std::string Utf8(const QString& s) {
    return s.toStdString();
}

// "de" matches "de", "de_DE" and "de-AT", in any case.
bool LocaleMatches(const QString& locale, const QString& code) {
    QString l = locale.trimmed().toLower().replace('-', '_');
    const QString c = code.trimmed().toLower().replace('-', '_');
    return l == c || l.startsWith(c + '_');
}

bool IsEnglish(const Identifier& i) {
    return i.locale.trimmed().startsWith("en", Qt::CaseInsensitive) ||
           i.name.trimmed().startsWith("English", Qt::CaseInsensitive);
}

bool IsChinese(const Identifier& i) {
    const QString name = i.name.trimmed();
    return i.locale.trimmed().startsWith("zh", Qt::CaseInsensitive) ||
           name.startsWith("Chinese", Qt::CaseInsensitive) || name.startsWith("中文");
}

std::string Describe(const std::vector<Identifier>& identifiers) {
    std::string list;
    for (const Identifier& i : identifiers) {
        if (!list.empty()) list += ", ";
        list += i.locale.isEmpty() ? "(no locale)" : Utf8(i.locale);
        if (!i.name.isEmpty()) list += " (" + Utf8(i.name) + ")";
    }
    return list.empty() ? "none" : list;
}

// How messages name a language: its locale, else its name, else its id.
std::string Label(const Identifier& i) {
    if (!i.locale.trimmed().isEmpty()) return Utf8(i.locale.trimmed());
    if (!i.name.trimmed().isEmpty()) return Utf8(i.name.trimmed());
    return "language " + Utf8(i.id);
}

// Text of the current element, child elements included (their text only).
QString ElementText(QXmlStreamReader* xml) {
    return xml->readElementText(QXmlStreamReader::IncludeChildElements);
}

void ReadIdentifiers(QXmlStreamReader* xml, Document* doc) {
    while (xml->readNextStartElement()) {
        if (xml->name() != u"identifier") {
            xml->skipCurrentElement();
            continue;
        }
        Identifier identifier;
        identifier.id = xml->attributes().value("id").toString().trimmed();
        while (xml->readNextStartElement()) {
            if (xml->name() == u"name") {
                identifier.name = ElementText(xml);
            } else if (xml->name() == u"locale") {
                identifier.locale = ElementText(xml);
            } else {
                xml->skipCurrentElement();
            }
        }
        doc->identifiers.push_back(std::move(identifier));
    }
}

void ReadTranslation(QXmlStreamReader* xml, Entry* entry) {
    const QString id = xml->attributes().value("id").toString().trimmed();
    Translation t;
    while (xml->readNextStartElement()) {
        if (xml->name() == u"text") {
            t.text = ElementText(xml);
        } else if (xml->name() == u"comment") {
            t.comment = ElementText(xml);
        } else if (xml->name() == u"pronunciation") {
            t.pronunciation = ElementText(xml);
        } else if (xml->name() == u"inquery") {
            // Older writers put the mark into a translation rather than into the entry.
            entry->in_query |= ElementText(xml).trimmed() == u"true";
        } else {
            xml->skipCurrentElement();
        }
    }
    entry->translations.emplace(id, std::move(t));  // the first of two with one id counts
}

void ReadEntries(QXmlStreamReader* xml, Document* doc) {
    while (xml->readNextStartElement()) {
        if (xml->name() != u"entry") {
            xml->skipCurrentElement();
            continue;
        }
        Entry entry;
        entry.id = xml->attributes().value("id").toString().trimmed();
        entry.line = xml->lineNumber();
        while (xml->readNextStartElement()) {
            if (xml->name() == u"translation") {
                ReadTranslation(xml, &entry);
            } else if (xml->name() == u"inquery") {
                entry.in_query |= ElementText(xml).trimmed() == u"true";
            } else {
                xml->skipCurrentElement();
            }
        }
        doc->entries.push_back(std::move(entry));
    }
}

Status ReadDocument(std::string_view bytes, const std::string& name, Document* doc) {
    QXmlStreamReader xml(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!xml.readNextStartElement()) {
        if (xml.hasError()) {
            return Status::InvalidArgument(name + ": not a KVTML file: line " +
                                           std::to_string(xml.lineNumber()) + ": " +
                                           Utf8(xml.errorString()));
        }
        return Status::InvalidArgument(name + ": not a KVTML file (no XML element in it)");
    }
    if (xml.name() != u"kvtml") {
        return Status::InvalidArgument(name + ": not a KVTML file (its XML root element is <" +
                                       Utf8(xml.name().toString()) + ">, not <kvtml>)");
    }
    const QString version = xml.attributes().value("version").toString().trimmed();
    if (version != u"2" && !version.startsWith(u"2.")) {
        return Status::NotSupported(
            name + ": KVTML version " + (version.isEmpty() ? "1" : Utf8(version)) +
            "; only KVTML 2.0 is read (KWordQuiz and Parley save their lists in it)");
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == u"identifiers") {
            ReadIdentifiers(&xml, doc);
        } else if (xml.name() == u"entries") {
            ReadEntries(&xml, doc);
        } else {
            xml.skipCurrentElement();
        }
    }
    while (!xml.atEnd()) xml.readNext();  // what follows the root must still be well-formed
    if (xml.hasError()) {
        return Status::InvalidArgument(name + " line " + std::to_string(xml.lineNumber()) +
                                       ": not well-formed XML: " + Utf8(xml.errorString()));
    }
    return Status::Ok();
}

// The identifier whose locale the learner named; an error lists the ones the file has.
Status FindByLocale(const std::vector<Identifier>& identifiers, const std::string& code,
                    const std::string& name, const char* option, const Identifier** found) {
    for (const Identifier& i : identifiers) {
        if (LocaleMatches(i.locale, QString::fromStdString(code))) {
            *found = &i;
            return Status::Ok();
        }
    }
    return Status::InvalidArgument(name + ": no language with locale \"" + code + "\" for " +
                                   option + " (the file has: " + Describe(identifiers) + ")");
}

// Picks the identifiers of the words and of the definitions; *definition stays null when the
// definitions come from the comments.
Status ChooseIdentifiers(const std::vector<Identifier>& identifiers,
                         const KvtmlLanguages& languages, const std::string& name,
                         const Identifier** word, const Identifier** definition) {
    if (identifiers.empty()) {
        return Status::InvalidArgument(name + ": declares no languages (<identifiers> is empty)");
    }
    if (!languages.word.empty()) {
        LINTORA_RETURN_IF_ERROR(
            FindByLocale(identifiers, languages.word, name, "--word-lang", word));
    } else {
        *word = &identifiers.front();
        for (const Identifier& i : identifiers) {
            if (IsEnglish(i)) {
                *word = &i;
                break;
            }
        }
    }
    *definition = nullptr;
    if (!languages.definition.empty()) {
        LINTORA_RETURN_IF_ERROR(
            FindByLocale(identifiers, languages.definition, name, "--definition-lang", definition));
        if ((*definition)->id == (*word)->id) {
            return Status::InvalidArgument(name +
                                           ": words and definitions would be the same language");
        }
        return Status::Ok();
    }
    for (const Identifier& i : identifiers) {
        if (i.id != (*word)->id && IsChinese(i)) {
            *definition = &i;
            return Status::Ok();
        }
    }
    for (const Identifier& i : identifiers) {
        if (i.id != (*word)->id) {
            *definition = &i;
            return Status::Ok();
        }
    }
    return Status::Ok();
}

// The characters XML 1.0 can carry.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

Status CheckXmlText(const QString& text, const Word& word, const char* field) {
    for (const char32_t c : text.toUcs4()) {
        if (!IsXmlChar(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            return Status::InvalidArgument("serial " + std::to_string(word.serial) + ": the " +
                                           field + " holds the control character " + code +
                                           ", which a KVTML file cannot carry");
        }
    }
    return Status::Ok();
}

// Writes a CR as a character reference: a plain one would reach readers as LF, since XML
// normalises line ends, and definitions written with CR LF would come back changed.
void WriteTextElement(QXmlStreamWriter* xml, const char* name, const QString& text) {
    xml->writeStartElement(QString::fromLatin1(name));
    const QStringList parts = text.split(u'\r');
    for (qsizetype k = 0; k < parts.size(); ++k) {
        if (k > 0) xml->writeEntityReference("#13");
        if (!parts[k].isEmpty()) xml->writeCharacters(parts[k]);
    }
    xml->writeEndElement();
}

}  // namespace

Status ParseKvtml(std::string_view file_bytes, std::string_view display_name,
                  const KvtmlLanguages& languages, std::vector<Word>* words) {
    words->clear();
    const std::string name(display_name);
    Document doc;
    LINTORA_RETURN_IF_ERROR(ReadDocument(file_bytes, name, &doc));
    const Identifier* word_language = nullptr;
    const Identifier* definition_language = nullptr;
    LINTORA_RETURN_IF_ERROR(
        ChooseIdentifiers(doc.identifiers, languages, name, &word_language, &definition_language));

    std::vector<Word> result;
    std::vector<std::string> bad;
    for (const Entry& entry : doc.entries) {
        const std::string where = name + " entry " + (entry.id.isEmpty() ? "?" : Utf8(entry.id)) +
                                  " (line " + std::to_string(entry.line) + "): ";
        const auto own = entry.translations.find(word_language->id);
        if (own == entry.translations.end() || own->second.text.trimmed().isEmpty()) {
            bad.push_back(where + "has no word (no " + Label(*word_language) + " text)");
            continue;
        }
        QString definition;
        if (definition_language) {
            const auto other = entry.translations.find(definition_language->id);
            if (other != entry.translations.end()) definition = other->second.text;
        } else {
            definition = own->second.comment;
        }
        Word word;
        const std::vector<std::string> problems =
            WordFromListFields(Utf8(own->second.text), Utf8(own->second.pronunciation),
                               Utf8(definition), entry.in_query ? "1" : "0", &word);
        for (const std::string& p : problems) bad.push_back(where + p);
        word.serial = static_cast<int32_t>(result.size() + 1);
        result.push_back(std::move(word));
    }
    if (!bad.empty()) return ListProblemsError(name, bad);
    if (result.empty()) return Status::InvalidArgument(name + ": holds no words");
    *words = std::move(result);
    return Status::Ok();
}

Status FormatKvtml(const std::vector<Word>& words, std::string_view lesson, std::string* out) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeDTD(R"(<!DOCTYPE kvtml PUBLIC "kvtml2.dtd" "http://edu.kde.org/kvtml/kvtml2.dtd">)");
    xml.writeStartElement("kvtml");
    xml.writeAttribute("version", "2.0");

    const QString lesson_name =
        QString::fromUtf8(lesson.data(), static_cast<qsizetype>(lesson.size()));
    xml.writeStartElement("information");
    WriteTextElement(&xml, "generator", "LintoraStudy");
    WriteTextElement(&xml, "title", lesson_name);
    xml.writeEndElement();

    xml.writeStartElement("identifiers");
    const std::pair<const char*, const char*> languages[] = {{"English", "en"},
                                                             {"Chinese", "zh_CN"}};
    for (int k = 0; k < 2; ++k) {
        xml.writeStartElement("identifier");
        xml.writeAttribute("id", QString::number(k));
        WriteTextElement(&xml, "name", languages[k].first);
        WriteTextElement(&xml, "locale", languages[k].second);
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement("entries");
    for (size_t k = 0; k < words.size(); ++k) {
        const Word& w = words[k];
        const QString text = QString::fromStdString(w.word);
        const QString phonetic = QString::fromStdString(PhoneticForList(w.phonetic));
        const QString definition = QString::fromStdString(w.definition);
        LINTORA_RETURN_IF_ERROR(CheckXmlText(text, w, "word"));
        LINTORA_RETURN_IF_ERROR(CheckXmlText(phonetic, w, "phonetic"));
        LINTORA_RETURN_IF_ERROR(CheckXmlText(definition, w, "definition"));
        xml.writeStartElement("entry");
        xml.writeAttribute("id", QString::number(k));
        WriteTextElement(&xml, "inactive", "false");
        if (w.flag == "1") WriteTextElement(&xml, "inquery", "true");
        xml.writeStartElement("translation");
        xml.writeAttribute("id", "0");
        WriteTextElement(&xml, "text", text);
        if (!phonetic.isEmpty()) WriteTextElement(&xml, "pronunciation", phonetic);
        xml.writeEndElement();
        xml.writeStartElement("translation");
        xml.writeAttribute("id", "1");
        WriteTextElement(&xml, "text", definition);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement("lessons");
    xml.writeStartElement("container");
    WriteTextElement(&xml, "name", lesson_name);
    WriteTextElement(&xml, "inpractice", "true");
    for (size_t k = 0; k < words.size(); ++k) {
        xml.writeEmptyElement("entry");
        xml.writeAttribute("id", QString::number(k));
    }
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeEndElement();
    xml.writeEndDocument();
    *out = bytes.toStdString();
    return Status::Ok();
}

bool LooksLikeXml(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (bytes.starts_with("\xFF\xFE<") || bytes.starts_with(std::string_view("\xFE\xFF\0<", 4)))
        return true;
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

}  // namespace lintora::wordbank

// FormatKvtml: a bank's words as KVTML 2.0, in the shape that keeps marks and serials through a
// save in KWordQuiz or Parley (see word_list_kvtml.h).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamWriter>
#include <cstdio>
#include <utility>

#include "wordbank/word_list_kvtml.h"
#include "wordbank/word_list_kvtml_document.h"
#include "wordbank/word_list_rules.h"

namespace lintora::wordbank {
namespace {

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

// Writes a text element.  Readers trim white space at the ends of a text unless told to keep
// it, so a text that has some says xml:space="preserve".  A CR goes out as a character
// reference: a plain one would reach readers as LF, since XML normalises line ends, and
// definitions written with CR LF would come back changed.
void WriteTextElement(QXmlStreamWriter* xml, const char* name, const QString& text) {
    xml->writeStartElement(QString::fromLatin1(name));
    if (!text.isEmpty() && (IsXmlSpace(text.front()) || IsXmlSpace(text.back()))) {
        xml->writeAttribute("xml:space", "preserve");
    }
    const QStringList parts = text.split(u'\r');
    for (qsizetype k = 0; k < parts.size(); ++k) {
        if (k > 0) xml->writeEntityReference("#13");
        if (!parts[k].isEmpty()) xml->writeCharacters(parts[k]);
    }
    xml->writeEndElement();
}

void WriteLessonEntries(QXmlStreamWriter* xml, const std::vector<Word>& words, bool marked) {
    for (const Word& w : words) {
        if ((w.flag == "1") != marked) continue;
        xml->writeEmptyElement("entry");
        xml->writeAttribute("id", QString::number(w.serial));
    }
}

}  // namespace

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

    // The entry id is the serial; the trainers number entries anew when they save, so the
    // serial also goes into the word's comment, which they keep.
    xml.writeStartElement("entries");
    bool any_marked = false;
    for (const Word& w : words) {
        const QString text = QString::fromStdString(w.word);
        const QString phonetic = QString::fromStdString(PhoneticForList(w.phonetic));
        const QString definition = QString::fromStdString(w.definition);
        LINTORA_RETURN_IF_ERROR(CheckXmlText(text, w, "word"));
        LINTORA_RETURN_IF_ERROR(CheckXmlText(phonetic, w, "phonetic"));
        LINTORA_RETURN_IF_ERROR(CheckXmlText(definition, w, "definition"));
        xml.writeStartElement("entry");
        xml.writeAttribute("id", QString::number(w.serial));
        WriteTextElement(&xml, "inactive", "false");
        if (w.flag == "1") {
            WriteTextElement(&xml, "inquery", "true");
            any_marked = true;
        }
        xml.writeStartElement("translation");
        xml.writeAttribute("id", "0");
        WriteTextElement(&xml, "text", text);
        WriteTextElement(&xml, "comment", KvtmlSerialTag(w.serial));
        if (!phonetic.isEmpty()) WriteTextElement(&xml, "pronunciation", phonetic);
        xml.writeEndElement();
        xml.writeStartElement("translation");
        xml.writeAttribute("id", "1");
        WriteTextElement(&xml, "text", definition);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();

    // One lesson named after the bank; the marked words in a lesson of their own inside it,
    // which the trainers keep where they drop <inquery>.
    xml.writeStartElement("lessons");
    xml.writeStartElement("container");
    WriteTextElement(&xml, "name", lesson_name);
    WriteTextElement(&xml, "inpractice", "true");
    if (any_marked) {
        xml.writeStartElement("container");
        WriteTextElement(&xml, "name", QString::fromUtf16(kMarksLesson));
        WriteTextElement(&xml, "inpractice", "true");
        WriteLessonEntries(&xml, words, /*marked=*/true);
        xml.writeEndElement();
    }
    WriteLessonEntries(&xml, words, /*marked=*/false);
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeEndElement();
    xml.writeEndDocument();
    *out = bytes.toStdString();
    return Status::Ok();
}

}  // namespace lintora::wordbank

/*
 * Builds the JSON of the note type that the legacy collection stores. NoteTypeJson assembles
 * templates, field list, card requirements and styling from the small helpers above it, and takes
 * the id from NoteTypeId so the plain and reversed variants differ. Field names and ords come from
 * kFieldNames and the NoteField enum, so the enum order is the field order.
 */
#include "anki/note_type.h"

#include <QJsonArray>
#include <QString>

namespace lintora::anki {
namespace {

// The phonetic rules add square brackets only when the field renders something, so a word without
// a phonetic shows no empty "[]".
constexpr char kCss[] = R"css(.card {
  font-family: "Noto Sans CJK SC", "Microsoft YaHei", sans-serif;
  font-size: 24px;
  text-align: center;
  color: black;
  background-color: white;
}
.word { font-size: 36px; font-weight: bold; }
.phonetic { font-family: "Doulos SIL", "Charis SIL", "Lucida Sans Unicode", sans-serif; color: #555; }
.phonetic:not(:empty)::before { content: "["; }
.phonetic:not(:empty)::after { content: "]"; }
.definition { margin-top: 12px; }
)css";

QString Field(NoteField f) {
    return QString::fromUtf8(kFieldNames[f].data(), static_cast<qsizetype>(kFieldNames[f].size()));
}

// Anki's field reference: kWordField gives "{{单词}}".
QString Ref(NoteField f) {
    return "{{" + Field(f) + "}}";
}

// The ord is the enum value, so the fields stand in NoteField order: 单词 0, 音标 1, 释义 2, 发音 3, 序号 4.
QJsonObject FieldJson(NoteField f) {
    return {{"name", Field(f)},     {"ord", static_cast<int>(f)},
            {"sticky", false},      {"rtl", false},
            {"font", "Arial"},      {"size", 20},
            {"description", ""},    {"plainText", false},
            {"collapsed", false},   {"excludeFromSearch", false},
            {"media", QJsonArray()}};
}

QJsonObject TemplateJson(int ord, const QString& name, const QString& front, const QString& back) {
    return {{"name", name},   {"ord", ord},    {"qfmt", front}, {"afmt", back},
            {"bqfmt", ""},    {"bafmt", ""},   {"did", QJsonValue::Null},
            {"bfont", ""},    {"bsize", 0}};
}

}  // namespace

int64_t NoteTypeId(bool reverse) {
    return reverse ? 1'412'940'000'002 : 1'412'940'000'001;
}

QJsonObject NoteTypeJson(bool reverse, int64_t deck_id, int64_t modified_seconds) {
    const QString word = "<div class=word>" + Ref(kWordField) + "</div>";
    const QString phonetic = "<div class=phonetic>" + Ref(kPhoneticField) + "</div>";
    const QString definition = "<div class=definition>" + Ref(kDefinitionField) + "</div>";
    const QString sound = Ref(kSoundField);
    // Each back starts with {{FrontSide}}, so the answer shows the front again above the rule.
    const QString answer = "{{FrontSide}}\n\n<hr id=answer>\n\n";

    QJsonArray templates{TemplateJson(0, QStringLiteral("单词 → 释义"), word + "\n" + sound,
                                      answer + phonetic + "\n" + definition)};
    // Which fields a card needs to exist: the word for card 1, the definition for card 2.
    QJsonArray requirements{QJsonArray{0, "any", QJsonArray{kWordField}}};
    // With reverse false the type has one template and req [[0,"any",[0]]]; reverse adds the
    // second template and [1,"any",[2]], field 2 being the definition.
    if (reverse) {
        templates.append(TemplateJson(1, QStringLiteral("释义 → 单词"), definition,
                                      answer + word + "\n" + phonetic + "\n" + sound));
        requirements.append(QJsonArray{1, "any", QJsonArray{kDefinitionField}});
    }
    QJsonArray fields;
    // All kFieldCount fields are listed, also those that no template refers to.
    for (int f = 0; f < kFieldCount; ++f) fields.append(FieldJson(static_cast<NoteField>(f)));

    // sortf is the index of the field to sort by, here the word, and did ties the type to the
    // exported deck.
    return {{"id", static_cast<qint64>(NoteTypeId(reverse))},
            {"name", QString::fromUtf8(kNoteTypeName.data(),
                                       static_cast<qsizetype>(kNoteTypeName.size()))},
            {"type", 0},
            {"mod", static_cast<qint64>(modified_seconds)},
            {"usn", -1},
            {"sortf", static_cast<int>(kWordField)},
            {"did", static_cast<qint64>(deck_id)},
            {"tmpls", templates},
            {"flds", fields},
            {"css", kCss},
            {"latexPre", "\\documentclass[12pt]{article}\n\\special{papersize=3in,5in}\n"
                         "\\usepackage[utf8]{inputenc}\n\\usepackage{amssymb,amsmath}\n"
                         "\\pagestyle{empty}\n\\setlength{\\parindent}{0in}\n"
                         "\\begin{document}\n"},
            {"latexPost", "\\end{document}"},
            {"latexsvg", false},
            {"req", requirements},
            {"tags", QJsonArray()},
            {"vers", QJsonArray()}};
}

}  // namespace lintora::anki

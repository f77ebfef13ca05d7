#pragma once

#include <QJsonObject>

#include <cstdint>
#include <string_view>

namespace lintora::anki {

// The note type every exported deck uses: "LintoraStudy 单词" with the fields below, in this
// order.  Card 1 shows the word (and plays it) and adds phonetic and definition on the back;
// the reversed type has a card 2 from the definition to the word.
inline constexpr std::string_view kNoteTypeName = "LintoraStudy 单词";
enum NoteField { kWordField, kPhoneticField, kDefinitionField, kSoundField, kSerialField,
                 kFieldCount };
inline constexpr std::string_view kFieldNames[kFieldCount] = {"单词", "音标", "释义", "发音", "序号"};

// The two types have their own ids: Anki keeps a note type's cards as its templates say, so the
// reversed one must not update the other in a learner's collection.
int64_t NoteTypeId(bool reverse);

// The note type as the legacy collection stores it in col.models.
QJsonObject NoteTypeJson(bool reverse, int64_t deck_id, int64_t modified_seconds);

}  // namespace lintora::anki

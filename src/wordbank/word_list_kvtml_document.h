#pragma once

// The parts of a KVTML 2.0 file the word lists use, as the XML holds them.  Internal to the
// KVTML reader (word_list_kvtml.cpp); the choice of languages and the words are made there.

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace lintora::wordbank {

struct KvtmlIdentifier {
    QString id;
    QString name;    // as the trainers show the column: "English", "Column 1"
    QString locale;  // "en", "zh_CN"
    int position = 0;  // 1-based, in the order the file declares them
};

struct KvtmlTranslation {
    QString text;
    QString comment;
    QString pronunciation;
};

struct KvtmlEntry {
    QString id;
    qint64 line = 0;
    bool in_query = false;  // <inquery>true</inquery> in the entry or one of its translations
    std::map<QString, KvtmlTranslation> translations;  // by identifier id; the first one counts
};

struct KvtmlDocument {
    std::vector<KvtmlIdentifier> identifiers;
    std::vector<KvtmlEntry> entries;
    // Ids of the entries filed under the lesson of new words (kMarksLesson), at any depth.
    std::set<QString> entries_in_marks_lesson;
};

inline bool IsXmlSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The lesson the program files marked words under, beside <inquery>, which KDE's trainers drop
// when they save; lessons they keep.
inline constexpr char16_t kMarksLesson[] = u"生词";

// A word's serial as the comment of its translation carries it: "序号 12".  The trainers keep
// comments when they save, where they number the entries anew.
inline constexpr char16_t kSerialTag[] = u"序号";
QString KvtmlSerialTag(int32_t serial);
// The serial of such a comment (1 to 2147483647), or nothing for any other comment.
std::optional<int32_t> ParseKvtmlSerialTag(const QString& comment);

// Reads the document.  Text is read without recursion, so no nesting depth can exhaust the
// stack; texts are trimmed of white space at both ends unless the element (or one around it)
// says xml:space="preserve".  An entity reference the file does not define, and any external
// entity, is an error naming it; such entities are never read.  Bytes that leave the file's
// encoding (a lone surrogate in UTF-16, a byte that is not UTF-8 in a file in UTF-8) are an
// error naming their line.  `name` is the file name for messages.
Status ReadKvtmlDocument(std::string_view bytes, const std::string& name, KvtmlDocument* doc);

}  // namespace lintora::wordbank

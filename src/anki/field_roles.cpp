/*
 * Decides which fields of an Anki note type supply a bank word's word, definition, phonetic and
 * serial. Field names are matched against a table of known names, first exactly and then as a word
 * inside a longer name. A word or definition still unmatched falls back to the first free field,
 * and an unmatched phonetic is sought by sampling note texts for IPA characters. BarePhonetic
 * strips the slashes or brackets that decks put around a phonetic.
 */
#include "anki/field_roles.h"

#include <QString>

#include <initializer_list>

namespace lintora::anki {
namespace {

enum Role { kWord, kDefinition, kPhonetic, kSerial };

struct RoleName {
    const char* name;  // lower case
    Role role;
};

// Entries must be lower case, because Folded lowercases each field name before the comparison.
constexpr RoleName kRoleNames[] = {
    {"单词", kWord},          {"词汇", kWord},          {"英文", kWord},
    {"word", kWord},          {"words", kWord},         {"front", kWord},
    {"headword", kWord},      {"english", kWord},       {"expression", kWord},
    {"vocabulary", kWord},    {"vocab", kWord},         {"term", kWord},
    {"释义", kDefinition},    {"词义", kDefinition},    {"中文", kDefinition},
    {"解释", kDefinition},    {"意思", kDefinition},    {"meaning", kDefinition},
    {"meanings", kDefinition}, {"back", kDefinition},   {"definition", kDefinition},
    {"chinese", kDefinition}, {"translation", kDefinition},
    {"音标", kPhonetic},      {"ipa", kPhonetic},       {"phonetic", kPhonetic},
    {"phonetics", kPhonetic}, {"transcription", kPhonetic}, {"pronunciation", kPhonetic},
    {"序号", kSerial},
};

QString Folded(const std::string& name) {
    return QString::fromStdString(name).trimmed().toLower();
}

// Exactly the name, or the name as a word of a longer one ("Word (EN)", "英文单词").
int FindRole(const std::vector<std::string>& names, Role role, bool loosely) {
    for (size_t i = 0; i < names.size(); ++i) {
        const QString name = Folded(names[i]);
        for (const RoleName& r : kRoleNames) {
            if (r.role != role) continue;
            const QString wanted = QString::fromUtf8(r.name);
            if (name == wanted) return static_cast<int>(i);
            if (!loosely || !name.contains(wanted)) continue;
            const qsizetype at = name.indexOf(wanted);
            const qsizetype after = at + wanted.size();
            const bool starts = at == 0 || !name[at - 1].isLetter() || !wanted[0].isLower();
            const bool ends = after == name.size() || !name[after].isLetter() ||
                              !wanted.back().isLower();
            if (starts && ends) return static_cast<int>(i);
        }
    }
    return -1;
}

// Letters only IPA uses, and marks of stress and length.
bool LooksLikeIpa(const std::string& text) {
    const QString t = QString::fromStdString(text);
    if (t.isEmpty()) return false;
    if ((t.startsWith(u'/') && t.endsWith(u'/')) || (t.startsWith(u'[') && t.endsWith(u']'))) {
        return t.size() > 2;
    }
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if ((u >= 0x0250 && u <= 0x02AF) || u == 0x02C8 || u == 0x02CC || u == 0x02D0 ||
            u == 0x00E6 || u == 0x00F0 || u == 0x03B8 || u == 0x014B) {
            return true;
        }
    }
    return false;
}

bool Taken(const FieldRoles& r, int i) {
    return i == r.word || i == r.definition || i == r.phonetic || i == r.serial;
}

}  // namespace

// The exact pass runs for word, definition and phonetic before the loose pass, so an exact name
// anywhere beats a loose one. The serial is matched exactly only.
FieldRoles ChooseFieldRoles(const std::vector<std::string>& names,
                            const std::vector<std::vector<std::string>>& samples) {
    FieldRoles roles;
    for (const bool loosely : {false, true}) {
        if (roles.word < 0) roles.word = FindRole(names, kWord, loosely);
        if (roles.definition < 0) roles.definition = FindRole(names, kDefinition, loosely);
        if (roles.phonetic < 0) roles.phonetic = FindRole(names, kPhonetic, loosely);
    }
    roles.serial = FindRole(names, kSerial, false);
    // One name can match two roles loosely. The word keeps the field, and the other role is
    // cleared so that it can be found again below.
    if (roles.definition == roles.word) roles.definition = -1;
    if (roles.phonetic == roles.word || roles.phonetic == roles.definition) roles.phonetic = -1;
    const int count = static_cast<int>(names.size());
    // Fallbacks take the lowest free index: fields "A", "B", "C" with no matches give word 0 and
    // definition 1.
    for (int i = 0; i < count && roles.word < 0; ++i) {
        if (!Taken(roles, i)) roles.word = i;
    }
    for (int i = 0; i < count && roles.definition < 0; ++i) {
        if (!Taken(roles, i)) roles.definition = i;
    }
    // A field that holds IPA in most of the notes that fill it.
    for (int i = 0; i < count && roles.phonetic < 0; ++i) {
        if (Taken(roles, i)) continue;
        int filled = 0, ipa = 0;
        for (const auto& note : samples) {
            if (i >= static_cast<int>(note.size()) || note[i].empty()) continue;
            ++filled;
            if (LooksLikeIpa(note[i])) ++ipa;
        }
        // More than half is needed: 3 of 5 filled samples is enough, 2 of 4 is not. A field that
        // is empty in every sample is never chosen.
        if (filled > 0 && ipa * 2 > filled) roles.phonetic = i;
    }
    return roles;
}

// Only matching ASCII wrappers on both ends are stripped, and then the inside is trimmed. "[ kæt
// ]" gives "kæt", while "/kæt" comes back unchanged.
std::string BarePhonetic(std::string text) {
    if (text.size() >= 2 && ((text.front() == '/' && text.back() == '/') ||
                             (text.front() == '[' && text.back() == ']'))) {
        text = text.substr(1, text.size() - 2);
        const QString trimmed = QString::fromStdString(text).trimmed();
        text = trimmed.toStdString();
    }
    return text;
}

}  // namespace lintora::anki

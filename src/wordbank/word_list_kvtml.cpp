/*
 * Turns a KVTML document into a word list: it picks which declared language holds the words and
 * which the definitions, converts each entry that holds anything into a Word, and gives every word
 * a serial. ParseKvtml reads the document, calls ChooseIdentifiers, then walks the entries in file
 * order, gathering every problem so one error names them all before anything is returned.
 * NumberWords takes serials from tags in the entries' comments, hands fresh ones to the rest and
 * sorts by serial. LooksLikeXml is the content test the list readers use to send XML here whatever
 * the file name.
 */
#include "wordbank/word_list_kvtml.h"

#include <QString>
#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "wordbank/word_list_kvtml_document.h"
#include "wordbank/word_list_rules.h"

namespace lintora::wordbank {
namespace {

using Identifier = KvtmlIdentifier;

// QString::toStdString yields UTF-8.
std::string Utf8(const QString& s) {
    return s.toStdString();
}

// "de" matches "de", "de_DE" and "de-AT", in any case.
bool LocaleMatches(const QString& locale, const QString& code) {
    // Both sides are folded to lower case with underscores: locale "de-AT" becomes "de_at" and
    // matches code "de" by its "de_" prefix, while "den" does not match "de" because the
    // underscore is required.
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

// Each identifier shows as its locale, or "(no locale)" when it has none, followed by its name in
// parentheses when it has one; no identifiers at all gives "none".
std::string Describe(const std::vector<Identifier>& identifiers) {
    std::string list;
    for (const Identifier& i : identifiers) {
        if (!list.empty()) list += ", ";
        list += i.locale.isEmpty() ? "(no locale)" : Utf8(i.locale);
        if (!i.name.isEmpty()) list += " (" + Utf8(i.name) + ")";
    }
    return list.empty() ? "none" : list;
}

// How messages name a language: as the trainers head its column ("English", "Column 1"), else
// by its place.
std::string ColumnName(const Identifier& i) {
    // Surrounding blanks are trimmed from the name before it is quoted; a blank name falls back to
    // the position.
    if (!i.name.trimmed().isEmpty()) return "\"" + Utf8(i.name.trimmed()) + "\"";
    return "number " + std::to_string(i.position);
}

// The identifier whose locale the learner named; an error lists the ones the file has.
Status FindByLocale(const std::vector<Identifier>& identifiers, const std::string& code,
                    const std::string& name, const char* option, const Identifier** found) {
    // The first identifier in declaration order whose locale matches wins.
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
        // Without a chosen word language, the first English identifier holds the words, else the
        // first declared one.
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
        // The comparison is by id, so two identifiers with matching locales but different ids are
        // still accepted.
        if ((*definition)->id == (*word)->id) {
            return Status::InvalidArgument(name +
                                           ": words and definitions would be the same language");
        }
        return Status::Ok();
    }
    // Without a chosen definition language, a Chinese one other than the word language is
    // preferred, then any other; a file with a single language leaves *definition null, so the
    // definitions come from the comments.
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

// True when an entry holds nothing in any language: a row of a new document of KDE's trainers
// that was never filled.
bool IsEmptyEntry(const KvtmlEntry& entry) {
    // An entry with no translations at all also counts as empty, and a comment that holds only a
    // serial tag does not make an entry non-empty.
    return std::all_of(entry.translations.begin(), entry.translations.end(), [](const auto& t) {
        const KvtmlTranslation& tr = t.second;
        return tr.text.isEmpty() && tr.pronunciation.isEmpty() &&
               (tr.comment.isEmpty() || ParseKvtmlSerialTag(tr.comment));
    });
}

// The serial an entry's comments carry, if any.
std::optional<int32_t> TaggedSerial(const KvtmlEntry& entry) {
    // The first tag met in the translations' iteration order is taken; tags in other languages'
    // comments are then ignored.
    for (const auto& [id, t] : entry.translations) {
        if (const std::optional<int32_t> serial = ParseKvtmlSerialTag(t.comment)) return serial;
    }
    return std::nullopt;
}

// Serials from the entries' tags; entries without one, or with one an earlier entry took, get
// the next ones after the largest, in file order.  Words then go in serial order.
Status NumberWords(std::vector<Word>* words, const std::vector<std::optional<int32_t>>& tags,
                   const std::string& name) {
    // Fresh serials start after the largest tag. Tags 5, none, 5 give next 6: the first entry
    // keeps 5, the second gets 6, and the third, whose 5 is taken, gets 7.
    int64_t next = 1;
    for (const std::optional<int32_t>& tag : tags) {
        if (tag) next = std::max<int64_t>(next, *tag + int64_t{1});
    }
    std::set<int32_t> taken;
    for (size_t k = 0; k < words->size(); ++k) {
        if (tags[k] && taken.insert(*tags[k]).second) {
            (*words)[k].serial = *tags[k];
            continue;
        }
        // next is 64-bit so a tag of 2147483647 can raise it past the int32 range without
        // overflow; it is checked here before being used.
        if (next > std::numeric_limits<int32_t>::max()) {
            return Status::InvalidArgument(name + ": no serial is left for entry " +
                                           std::to_string(k + 1) +
                                           " after the serial 2147483647 of another");
        }
        (*words)[k].serial = static_cast<int32_t>(next++);
    }
    // Serials are unique by now, so the sort fully orders the words by serial.
    std::stable_sort(words->begin(), words->end(),
                     [](const Word& a, const Word& b) { return a.serial < b.serial; });
    return Status::Ok();
}

}  // namespace

Status ParseKvtml(std::string_view file_bytes, std::string_view display_name,
                  const KvtmlLanguages& languages, WordList* list) {
    *list = WordList{};
    const std::string name(display_name);
    KvtmlDocument doc;
    LINTORA_RETURN_IF_ERROR(ReadKvtmlDocument(file_bytes, name, &doc));
    const Identifier* word_language = nullptr;
    const Identifier* definition_language = nullptr;
    LINTORA_RETURN_IF_ERROR(
        ChooseIdentifiers(doc.identifiers, languages, name, &word_language, &definition_language));

    std::vector<Word> result;
    std::vector<std::optional<int32_t>> tags;
    std::vector<std::string> bad;
    int32_t empty = 0;
    // Empty entries are only counted, never reported as problems.
    for (const KvtmlEntry& entry : doc.entries) {
        if (IsEmptyEntry(entry)) {
            ++empty;
            continue;
        }
        // An entry without an id is named "?" in messages, with its line for finding it.
        const std::string where = name + " entry " + (entry.id.isEmpty() ? "?" : Utf8(entry.id)) +
                                  " (line " + std::to_string(entry.line) + "): ";
        const auto own = entry.translations.find(word_language->id);
        if (own == entry.translations.end() || own->second.text.isEmpty()) {
            bad.push_back(where + "has no word: its " + ColumnName(*word_language) +
                          " column is empty");
            continue;
        }
        QString definition;
        // A definition language the entry lacks gives an empty definition; from the word's own
        // comment, a comment holding only a serial tag gives none.
        if (definition_language) {
            const auto other = entry.translations.find(definition_language->id);
            if (other != entry.translations.end()) definition = other->second.text;
        } else if (!ParseKvtmlSerialTag(own->second.comment)) {
            definition = own->second.comment;
        }
        // Membership in the query or in the marks lesson both set the mark, passed as the flag
        // text "1" or "0" the text lists' flag column uses.
        const bool marked =
            entry.in_query || doc.entries_in_marks_lesson.count(entry.id) > 0;
        Word word;
        const std::vector<std::string> problems =
            WordFromListFields(Utf8(own->second.text), Utf8(own->second.pronunciation),
                               Utf8(definition), marked ? "1" : "0", &word);
        for (const std::string& p : problems) bad.push_back(where + p);
        // The word is kept even when it had problems; any problem makes the parse fail below
        // before the words are used.
        result.push_back(std::move(word));
        tags.push_back(TaggedSerial(entry));
    }
    if (!bad.empty()) return ListProblemsError(name, bad);
    // A file of only empty entries says how many it held, to tell an unfilled document from one
    // with no entries at all.
    if (result.empty()) {
        return Status::InvalidArgument(name + ": holds no words" +
                                       (empty > 0 ? " (only " + std::to_string(empty) +
                                                        " empty entries)"
                                                  : std::string()));
    }
    LINTORA_RETURN_IF_ERROR(NumberWords(&result, tags, name));
    list->words = std::move(result);
    list->empty_entries = empty;
    return Status::Ok();
}

bool LooksLikeXml(std::string_view bytes) {
    // A UTF-8 byte-order mark is skipped; a UTF-16 one counts only when '<' follows directly, as
    // the byte after FF FE in little-endian or after FE FF and a zero byte in big-endian. The
    // length 4 is given because the literal holds a NUL.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (bytes.starts_with("\xFF\xFE<") || bytes.starts_with(std::string_view("\xFE\xFF\0<", 4)))
        return true;
    // Leading blanks and line breaks before the '<' are allowed; all-blank or empty bytes are not
    // XML.
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

}  // namespace lintora::wordbank

/*
 * Opens an Anki package, picks its newest collection entry, decompresses the zstd form, and hands
 * the bytes to a CollectionReader; ReadWords then turns one deck's notes into bank words. Field
 * roles are chosen once per note type, from its field names and the texts of up to kRoleSamples of
 * its notes. Each note's word, phonetic, definition, mark and serial are then read through those
 * roles. Open must succeed before decks() or ReadWords is used, and ReadPackageWords checks the
 * requested deck name against decks() before reading.
 */
#include "anki/deck_import.h"

#include <QString>
#include <QStringList>

#include <zstd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

#include "anki/field_roles.h"
#include "anki/field_text.h"
#include "anki/legacy_collection.h"
#include "anki/package_zip.h"
#include "wordbank/word_list_rules.h"

namespace lintora::anki {
namespace {

// Far beyond any real deck; a larger entry is a damaged or hostile package.
constexpr uint64_t kMaxCollectionBytes = uint64_t{2} << 30;
// How many notes of a type show whether a field holds IPA.
constexpr size_t kRoleSamples = 50;

// The size in the frame header is used only to reserve memory, and only when it is known and
// within the limit. The output is built by streaming one ZSTD_DStreamOutSize block at a time, and
// the loop stops when the input runs out, when a call fails, or once more than kMaxCollectionBytes
// have been appended.
Status Decompress(const std::string& name, const std::string& packed, std::string* bytes) {
    const std::string what = name + ": collection.anki21b";
    const unsigned long long size = ZSTD_getFrameContentSize(packed.data(), packed.size());
    if (size == ZSTD_CONTENTSIZE_ERROR) return Status::Corruption(what + " is not zstd-compressed");
    if (size != ZSTD_CONTENTSIZE_UNKNOWN && size <= kMaxCollectionBytes) {
        bytes->reserve(static_cast<size_t>(size));
    }
    // Streamed: a frame need not say its size, and a package may hold several frames.
    ZSTD_DCtx* context = ZSTD_createDCtx();
    // Cleared after the reserve, so the reserved capacity is kept but any earlier content is
    // dropped.
    bytes->clear();
    std::string block(ZSTD_DStreamOutSize(), '\0');
    ZSTD_inBuffer in{packed.data(), packed.size(), 0};
    size_t result = 0;
    while (in.pos < in.size && bytes->size() <= kMaxCollectionBytes) {
        ZSTD_outBuffer out{block.data(), block.size(), 0};
        result = ZSTD_decompressStream(context, &out, &in);
        if (ZSTD_isError(result)) break;
        bytes->append(block.data(), out.pos);
    }
    ZSTD_freeDCtx(context);
    if (ZSTD_isError(result)) {
        return Status::Corruption(what + " is damaged (" + ZSTD_getErrorName(result) + ")");
    }
    // A nonzero result from the last call means zstd still expects input, so the stream ended
    // inside a frame.
    if (result != 0) return Status::Corruption(what + " is cut short");
    if (bytes->size() > kMaxCollectionBytes) return Status::Corruption(what + " is too large");
    return Status::Ok();
}

// The tags arrive as one space-separated string, and each tag is compared whole without regard to
// case: "Marked" matches "marked", but "unmarked" does not.
bool HasTag(const std::string& tags, std::string_view wanted) {
    const QString w = QString::fromUtf8(wanted.data(), static_cast<qsizetype>(wanted.size()));
    for (const QString& tag : QString::fromStdString(tags).split(u' ', Qt::SkipEmptyParts)) {
        if (tag.compare(w, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// A role of -1, or an index past the note's fields, gives an empty field, which callers treat as
// absent.
std::string Field(const CollectionNote& note, int index) {
    if (index < 0 || index >= static_cast<int>(note.fields.size())) return {};
    return note.fields[static_cast<size_t>(index)];
}

// Only the whole text as a positive decimal that fits int32 is accepted: "12" passes, while "12a",
// "0", "-3", an empty text or a number beyond int32 fail.
bool ParseSerial(const std::string& text, int32_t* serial) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *serial);
    return ec == std::errc() && end == text.data() + text.size() && *serial > 0;
}

}  // namespace

// name_ is the bare file name and prefixes every error message. The order of the checks picks the
// newest form when a package holds several.
Status DeckPackage::Open(const std::string& path) {
    name_ = std::filesystem::path(path).filename().string();
    ZipReader zip;
    LINTORA_RETURN_IF_ERROR(zip.Open(path));
    std::string bytes;
    if (zip.Has("collection.anki21b")) {
        std::string packed;
        // The compressed entry is read under the same limit, and Decompress applies the limit
        // again to the expanded bytes.
        LINTORA_RETURN_IF_ERROR(zip.Read("collection.anki21b", kMaxCollectionBytes, &packed));
        LINTORA_RETURN_IF_ERROR(Decompress(name_, packed, &bytes));
    } else if (zip.Has("collection.anki21")) {
        LINTORA_RETURN_IF_ERROR(zip.Read("collection.anki21", kMaxCollectionBytes, &bytes));
    } else if (zip.Has("collection.anki2")) {
        LINTORA_RETURN_IF_ERROR(zip.Read("collection.anki2", kMaxCollectionBytes, &bytes));
    } else {
        return Status::Corruption(name_ + ": not an Anki package (no collection in it)");
    }
    return collection_.Open(std::move(bytes), name_);
}

Status DeckPackage::ReadWords(const std::string& deck, wordbank::WordList* out) {
    out->words.clear();
    out->empty_entries = 0;
    std::vector<CollectionNote> notes;
    LINTORA_RETURN_IF_ERROR(collection_.Notes(deck, &notes));

    // Each note type's fields get their roles from their names and a few notes' texts.
    std::map<int64_t, std::vector<std::vector<std::string>>> samples;
    // For each type, only the first kRoleSamples notes in the order Notes returns them are
    // sampled, so the roles rest on those notes.
    for (const CollectionNote& note : notes) {
        auto& some = samples[note.note_type];
        if (some.size() >= kRoleSamples) continue;
        std::vector<std::string> texts;
        for (const std::string& f : note.fields) texts.push_back(LineFromField(f));
        some.push_back(std::move(texts));
    }
    std::map<int64_t, FieldRoles> roles;
    for (const auto& [type, texts] : samples) {
        // A note type missing from the collection's types gets no names, so its roles come from
        // position and samples alone.
        const auto found = collection_.note_types().find(type);
        std::vector<std::string> names;
        if (found != collection_.note_types().end()) names = found->second.fields;
        roles[type] = ChooseFieldRoles(names, texts);
    }

    std::vector<std::string> problems;
    std::vector<int32_t> serials;
    bool own_serials = true;
    for (const CollectionNote& note : notes) {
        // Every note's type has an entry here, because the sampling loop created one for each
        // note.
        const FieldRoles& r = roles[note.note_type];
        const std::string text = LineFromField(Field(note, r.word));
        if (text.empty()) {
            ++out->empty_entries;
            continue;
        }
        // Either tag marks the word; the flag reaches the list rules as "1" or "0".
        const bool marked = HasTag(note.tags, kMarkedTag) || HasTag(note.tags, "marked");
        wordbank::Word word;
        // Every problem is collected together with the note's id and word, so one read reports all
        // the bad notes instead of stopping at the first.
        for (const std::string& problem : wordbank::WordFromListFields(
                 text, BarePhonetic(LineFromField(Field(note, r.phonetic))),
                 TextFromField(Field(note, r.definition)), marked ? "1" : "0", &word)) {
            problems.push_back("note " + std::to_string(note.id) + " (" + text + "): " + problem);
        }
        int32_t serial = 0;
        // Once any note's serial fails to parse, own_serials stays false. A 0 is still pushed, so
        // the indexes of serials keep matching out->words.
        own_serials = own_serials && ParseSerial(LineFromField(Field(note, r.serial)), &serial);
        serials.push_back(serial);
        out->words.push_back(std::move(word));
    }
    if (!problems.empty()) return wordbank::ListProblemsError(name_, problems);

    // The deck's own serials only when they tell every word apart.
    own_serials = own_serials && std::set<int32_t>(serials.begin(), serials.end()).size() == serials.size();
    // Serials 3, 1, 2 are all distinct, so the words keep them and are sorted 1, 2, 3. Serials 1,
    // 1, 2 repeat, so the words are numbered 1, 2, 3 in note order.
    for (size_t i = 0; i < out->words.size(); ++i) {
        out->words[i].serial = own_serials ? serials[i] : static_cast<int32_t>(i + 1);
    }
    if (own_serials) {
        std::stable_sort(out->words.begin(), out->words.end(),
                         [](const auto& a, const auto& b) { return a.serial < b.serial; });
    }
    return Status::Ok();
}

// A deck matches when its name equals `deck` or starts with `deck` followed by "::". So "A"
// accepts "A::B" but not "AB".
Status ReadPackageWords(const std::string& path, const std::string& deck, wordbank::WordList* out) {
    DeckPackage package;
    LINTORA_RETURN_IF_ERROR(package.Open(path));
    const auto& decks = package.decks();
    const bool known = std::any_of(decks.begin(), decks.end(), [&](const CollectionDeck& d) {
        return d.name == deck || d.name.rfind(deck + "::", 0) == 0;
    });
    // An empty deck name is accepted only when the package lists at most one deck. Otherwise the
    // error lists every deck with its count, such as "Verbs (1 note), Nouns (12 notes)".
    if ((deck.empty() && decks.size() > 1) || (!deck.empty() && !known)) {
        std::string list;
        for (const CollectionDeck& d : decks) {
            list += (list.empty() ? "" : ", ") + d.name + " (" + std::to_string(d.notes) +
                    (d.notes == 1 ? " note)" : " notes)");
        }
        const std::string name = std::filesystem::path(path).filename().string();
        return Status::InvalidArgument(
            name + (deck.empty() ? ": several decks, choose one with --deck NAME: "
                                 : ": no deck named '" + deck + "'; its decks: ") + list);
    }
    return package.ReadWords(deck, out);
}

}  // namespace lintora::anki

/*
 * Derives a bank deck's Anki ids from a SHA-256 of the fingerprint, a kind, the serial and the
 * occurrence, so the same inputs give the same values on each export. Numeric ids are the digest's
 * first eight bytes reduced into a fixed span above kFirstId. Note and card ids also pass through
 * a per-object set that steps a clashing id up until it is free, so the order of NoteId and CardId
 * calls decides which word moves.
 */
#include "anki/deck_ids.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace lintora::anki {
namespace {

// 2014-05-13 in Unix milliseconds, and about eight years after it.
constexpr int64_t kFirstId = 1'400'000'000'000;
// 2^38 is 274,877,906,944, so an id before any clash step is below 1,674,877,906,944, far under
// 2^53.
constexpr uint64_t kIdSpan = uint64_t{1} << 38;

}  // namespace

DeckIds::DeckIds(std::string fingerprint) : fingerprint_(std::move(fingerprint)) {}

// The '/' separators keep the parts apart: serial 1, occurrence 12 ends the key in /1/12, and
// serial 11, occurrence 2 ends it in /11/2. The first eight digest bytes are read big-endian.
uint64_t DeckIds::Hash(std::string_view kind, int32_t serial, int occurrence) const {
    const std::string key = fingerprint_ + '/' + std::string(kind) + '/' +
                            std::to_string(serial) + '/' + std::to_string(occurrence);
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(key.data(), static_cast<qsizetype>(key.size())),
        QCryptographicHash::Sha256);
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | static_cast<uint8_t>(digest[i]);
    return value;
}

// `used` holds the ids already given; insert fails on a clash, and the id steps up by one until it
// is free.
int64_t DeckIds::Unique(uint64_t hash, std::unordered_set<int64_t>* used) {
    int64_t id = kFirstId + static_cast<int64_t>(hash % kIdSpan);
    while (!used->insert(id).second) ++id;
    return id;
}

int64_t DeckIds::NoteId(int32_t serial, int occurrence) {
    return Unique(Hash("note", serial, occurrence), &note_ids_);
}

// The template's ordinal is folded into the kind ("card0", "card1"), so each card of a note hashes
// differently.
int64_t DeckIds::CardId(int32_t serial, int occurrence, int template_ord) {
    return Unique(Hash("card" + std::to_string(template_ord), serial, occurrence), &card_ids_);
}

int64_t DeckIds::DeckId() const {
    return kFirstId + static_cast<int64_t>(Hash("deck", 0, 0) % kIdSpan);
}

std::string DeckIds::Guid(int32_t serial, int occurrence) const {
    // Anki's own guids are short base-91 texts; any text unique to the note will do.
    const QByteArray bytes = QByteArray::number(static_cast<qulonglong>(Hash("guid", serial, occurrence)), 36);
    return "ls" + bytes.toStdString();
}

// Up to 16 leading characters of the fingerprint name the bank. Occurrence 0 has no suffix and
// occurrence 1 gets _2, so the second word with serial 7 gives lintora_<prefix>_7_2.mp3.
std::string DeckIds::MediaName(int32_t serial, int occurrence) const {
    std::string name = "lintora_" + fingerprint_.substr(0, 16) + "_" + std::to_string(serial);
    if (occurrence > 0) name += "_" + std::to_string(occurrence + 1);
    return name + ".mp3";
}

}  // namespace lintora::anki

/*
 * Builds an Anki collection in the legacy schema as the bytes of an SQLite database file, from a
 * prepared DeckContents. BuildLegacyCollection creates the tables in memory and, inside one
 * transaction, writes the single col row holding the collection, deck, note type and options JSON.
 * It then writes one notes row per note and one cards row per template, and saves the database to
 * bytes. Most times are seconds derived from deck.now_ms; col.mod and col.scm take the
 * milliseconds.
 */
#include "anki/legacy_collection.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "anki/field_text.h"
#include "anki/memory_database.h"
#include "anki/note_type.h"
#include "review/sqlite_statement.h"

namespace lintora::anki {
namespace {

using review::Statement;

// Anki's schema 11, as its own source creates it.
constexpr char kSchema[] = R"sql(
CREATE TABLE col (id integer PRIMARY KEY, crt integer NOT NULL, mod integer NOT NULL,
  scm integer NOT NULL, ver integer NOT NULL, dty integer NOT NULL, usn integer NOT NULL,
  ls integer NOT NULL, conf text NOT NULL, models text NOT NULL, decks text NOT NULL,
  dconf text NOT NULL, tags text NOT NULL);
CREATE TABLE notes (id integer PRIMARY KEY, guid text NOT NULL, mid integer NOT NULL,
  mod integer NOT NULL, usn integer NOT NULL, tags text NOT NULL, flds text NOT NULL,
  sfld integer NOT NULL, csum integer NOT NULL, flags integer NOT NULL, data text NOT NULL);
CREATE TABLE cards (id integer PRIMARY KEY, nid integer NOT NULL, did integer NOT NULL,
  ord integer NOT NULL, mod integer NOT NULL, usn integer NOT NULL, type integer NOT NULL,
  queue integer NOT NULL, due integer NOT NULL, ivl integer NOT NULL, factor integer NOT NULL,
  reps integer NOT NULL, lapses integer NOT NULL, left integer NOT NULL, odue integer NOT NULL,
  odid integer NOT NULL, flags integer NOT NULL, data text NOT NULL);
CREATE TABLE revlog (id integer PRIMARY KEY, cid integer NOT NULL, usn integer NOT NULL,
  ease integer NOT NULL, ivl integer NOT NULL, lastIvl integer NOT NULL,
  factor integer NOT NULL, time integer NOT NULL, type integer NOT NULL);
CREATE TABLE graves (usn integer NOT NULL, oid integer NOT NULL, type integer NOT NULL);
CREATE INDEX ix_notes_usn ON notes (usn);
CREATE INDEX ix_cards_usn ON cards (usn);
CREATE INDEX ix_revlog_usn ON revlog (usn);
CREATE INDEX ix_cards_nid ON cards (nid);
CREATE INDEX ix_cards_sched ON cards (did, queue, due);
CREATE INDEX ix_revlog_cid ON revlog (cid);
CREATE INDEX ix_notes_csum ON notes (csum);
)sql";

// The collection always carries a "Default" deck with this id beside the exported deck, and both
// decks use the options group kDefaultConfId.
constexpr int64_t kDefaultDeckId = 1;
constexpr int64_t kDefaultConfId = 1;
constexpr int64_t kSecondsPerDay = 86400;

// Compact JSON, because the col row stores these dictionaries in its text columns.
QString Json(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString Key(int64_t id) {
    return QString::number(id);
}

// A normal deck (dyn 0) in the options group kDefaultConfId, with every daily counter at [0, 0].
QJsonObject DeckJson(int64_t id, const QString& name, int64_t modified) {
    const QJsonArray today{0, 0};
    return {{"id", static_cast<qint64>(id)},
            {"name", name},
            {"mod", static_cast<qint64>(modified)},
            {"usn", -1},
            {"lrnToday", today},
            {"revToday", today},
            {"newToday", today},
            {"timeToday", today},
            {"collapsed", false},
            {"browserCollapsed", false},
            {"desc", ""},
            {"dyn", 0},
            {"conf", static_cast<qint64>(kDefaultConfId)},
            {"extendNew", 0},
            {"extendRev", 0}};
}

// Anki's default options group, which the deck names.
QJsonObject DeckConfigJson(int64_t modified) {
    return {{"id", static_cast<qint64>(kDefaultConfId)},
            {"mod", static_cast<qint64>(modified)},
            {"name", "Default"},
            {"usn", -1},
            {"maxTaken", 60},
            {"autoplay", true},
            {"timer", 0},
            {"replayq", true},
            {"dyn", false},
            {"new",
             QJsonObject{{"bury", false},
                         {"delays", QJsonArray{1.0, 10.0}},
                         {"initialFactor", 2500},
                         {"ints", QJsonArray{1, 4, 0}},
                         {"order", 1},
                         {"perDay", 20}}},
            {"rev",
             QJsonObject{{"bury", false},
                         {"ease4", 1.3},
                         {"ivlFct", 1.0},
                         {"maxIvl", 36500},
                         {"perDay", 200},
                         {"hardFactor", 1.2}}},
            {"lapse",
             QJsonObject{{"delays", QJsonArray{10.0}},
                         {"leechAction", 1},
                         {"leechFails", 8},
                         {"minInt", 1},
                         {"mult", 0.0}}}};
}

// nextPos is one past the last due position that InsertNotes gives: 3 notes take positions 1 to 3,
// so nextPos is 4.
QJsonObject CollectionConfigJson(const DeckContents& deck) {
    return {{"activeDecks", QJsonArray{static_cast<qint64>(deck.deck_id)}},
            {"curDeck", static_cast<qint64>(deck.deck_id)},
            {"curModel", static_cast<qint64>(NoteTypeId(deck.reverse))},
            {"nextPos", static_cast<qint64>(deck.notes.size()) + 1},
            {"estTimes", true},
            {"dueCounts", true},
            {"newSpread", 0},
            {"collapseTime", 1200},
            {"timeLim", 0},
            {"sortType", "noteFld"},
            {"sortBackwards", false},
            {"addToCur", true}};
}

// Anki's duplicate check: the first 8 hex digits of the SHA-1 of the first field's text.
int64_t FirstFieldChecksum(const std::string& field) {
    const std::string text = TextFromField(field);
    const QByteArray sha = QCryptographicHash::hash(
        QByteArrayView(text.data(), static_cast<qsizetype>(text.size())),
        QCryptographicHash::Sha1);
    // The hash covers the field's plain text, not its HTML. Eight hex digits fit in 32 bits, so
    // the value is never negative: a digest whose hex starts "a94a8fe5" gives 2840236005.
    return static_cast<int64_t>(sha.toHex().left(8).toULongLong(nullptr, 16));
}

// crt is the seconds rounded down to a multiple of 86400: 1,700,000,050 gives 1,699,920,000.
Status InsertCollectionRow(MemoryDatabase& db, const DeckContents& deck) {
    const int64_t seconds = deck.now_ms / 1000;
    // Decks, note types and option groups are keyed by their ids written as text, because JSON
    // object keys are strings.
    QJsonObject decks{{Key(kDefaultDeckId), DeckJson(kDefaultDeckId, "Default", seconds)}};
    decks.insert(Key(deck.deck_id),
                 DeckJson(deck.deck_id, QString::fromStdString(deck.name), seconds));
    const QJsonObject models{{Key(NoteTypeId(deck.reverse)),
                              NoteTypeJson(deck.reverse, deck.deck_id, seconds)}};
    const QJsonObject dconf{{Key(kDefaultConfId), DeckConfigJson(seconds)}};
    // ver is 11 to match the schema, and the tags column holds an empty JSON object.
    Statement s(db.db(),
                "INSERT INTO col VALUES (1, ?1, ?2, ?2, 11, 0, 0, 0, ?3, ?4, ?5, ?6, '{}')");
    s.Bind(1, seconds - seconds % kSecondsPerDay)
        .Bind(2, deck.now_ms)
        .Bind(3, Json(CollectionConfigJson(deck)).toStdString())
        .Bind(4, Json(models).toStdString())
        .Bind(5, Json(decks).toStdString())
        .Bind(6, Json(dconf).toStdString());
    if (s.Step() != SQLITE_DONE) return db.Error("cannot write the collection");
    return Status::Ok();
}

Status InsertNotes(MemoryDatabase& db, const DeckContents& deck) {
    const int64_t seconds = deck.now_ms / 1000;
    const int64_t note_type = NoteTypeId(deck.reverse);
    // A reverse deck has two templates. A note with fewer card ids gets only as many cards as it
    // has ids.
    const size_t templates = deck.reverse ? 2 : 1;
    Statement note(db.db(),
                   "INSERT INTO notes VALUES (?1, ?2, ?3, ?4, -1, ?5, ?6, ?7, ?8, 0, '')");
    Statement card(db.db(),
                   "INSERT INTO cards VALUES (?1, ?2, ?3, ?4, ?5, -1, 0, 0, ?6, 0, 0, 0, 0, 0, "
                   "0, 0, 0, '')");
    // The marked tag is written with a space on each side; an unmarked note gets an empty tags
    // string.
    const std::string marked_tags = std::string(" ") + kMarkedTag + " ";
    int64_t position = 0;
    for (const DeckNote& n : deck.notes) {
        std::string fields;
        for (size_t f = 0; f < n.fields.size(); ++f) {
            // Fields are joined with the 0x1f separator, so a note with one field has no
            // separator.
            if (f > 0) fields += '\x1f';
            fields += n.fields[f];
        }
        note.Bind(1, n.id)
            .Bind(2, n.guid)
            .Bind(3, note_type)
            .Bind(4, seconds)
            .Bind(5, n.marked ? marked_tags : std::string())
            .Bind(6, fields)
            .Bind(7, TextFromField(n.fields.at(kWordField)))
            .Bind(8, FirstFieldChecksum(n.fields.at(kWordField)));
        if (note.Step() != SQLITE_DONE) return db.Error("cannot write a note");
        // Reset lets the one prepared statement be bound again for the next note. A failed step
        // returns at once, before COMMIT.
        note.Reset();
        // New cards come in the bank's order: their due is the position.
        ++position;
        for (size_t t = 0; t < templates && t < n.card_ids.size(); ++t) {
            // ord is the template index t, and every card of a note shares that note's due
            // position.
            card.Bind(1, n.card_ids[t])
                .Bind(2, n.id)
                .Bind(3, deck.deck_id)
                .Bind(4, static_cast<int64_t>(t))
                .Bind(5, seconds)
                .Bind(6, position);
            if (card.Step() != SQLITE_DONE) return db.Error("cannot write a card");
            card.Reset();
        }
    }
    return Status::Ok();
}

}  // namespace

// A failure at any step returns before COMMIT, so Save is reached only after every row has been
// written.
Status BuildLegacyCollection(const DeckContents& deck, std::string* file_bytes) {
    MemoryDatabase db;
    LINTORA_RETURN_IF_ERROR(db.Create());
    LINTORA_RETURN_IF_ERROR(db.Execute(kSchema));
    LINTORA_RETURN_IF_ERROR(db.Execute("BEGIN"));
    LINTORA_RETURN_IF_ERROR(InsertCollectionRow(db, deck));
    LINTORA_RETURN_IF_ERROR(InsertNotes(db, deck));
    LINTORA_RETURN_IF_ERROR(db.Execute("COMMIT"));
    return db.Save(file_bytes);
}

}  // namespace lintora::anki

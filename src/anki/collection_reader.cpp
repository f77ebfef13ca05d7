/*
 * Reads an Anki collection held in memory, in either of its schemas. Open loads the bytes into
 * `db_`, registers the unicase collation, reads the schema version from `col`, and fills
 * `note_types_` and a deck id to name map. Below schema 15 these come from JSON in the `col` row;
 * from 15 on they come from the notetypes, fields and decks tables. CountDecks then keeps that map
 * in `deck_names_` and counts notes per home deck into `decks_`. Notes needs a successful Open
 * first: it selects deck ids from `deck_names_` into a temporary table and reads the notes that
 * have a card in those decks.
 */
#include "anki/collection_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>

#include "review/sqlite_statement.h"

namespace lintora::anki {
namespace {

using review::Statement;

// Schema 15 brought the tables for note types, fields and decks.
constexpr int64_t kFirstTableSchema = 15;

// The current schema names its columns with this collation; reading needs it defined.
int CompareUnicase(void*, int a_size, const void* a, int b_size, const void* b) {
    // SQLite passes sized buffers that are not null-terminated, so both sides are decoded with
    // their lengths before Qt's case-insensitive compare.
    const QString left = QString::fromUtf8(static_cast<const char*>(a), a_size);
    const QString right = QString::fromUtf8(static_cast<const char*>(b), b_size);
    return left.compare(right, Qt::CaseInsensitive);
}

// Splits on the 0x1f unit separator and always returns at least one field: "" gives {""}, and
// "a\x1fb\x1f" gives {"a", "b", ""}, because the final npos end takes the rest of the string.
std::vector<std::string> SplitFields(const std::string& joined) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = joined.find('\x1f', start);
        fields.push_back(joined.substr(start, end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

// True for the deck itself or one of its sub-decks: with deck "French", "French" and
// "French::Verbs" match, while "Frenchy" fails the "::" check and "French::" fails the length test
// (8 is not greater than 6 + 2).
bool InDeck(const std::string& deck, const std::string& name) {
    return name == deck || (name.size() > deck.size() + 2 && name.compare(0, deck.size(), deck) == 0 &&
                            name.compare(deck.size(), 2, "::") == 0);
}

}  // namespace

Status CollectionReader::Open(std::string bytes, const std::string& name) {
    name_ = name;
    LINTORA_RETURN_IF_ERROR(db_.Load(std::move(bytes), name));
    // The collation is registered before any statement is prepared, so statements that touch
    // unicase-collated columns can be prepared.
    sqlite3_create_collation(db_.db(), "unicase", SQLITE_UTF8, nullptr, CompareUnicase);
    Statement version(db_.db(), "SELECT ver FROM col");
    // An empty or missing `col` table yields no row, and the file is then refused.
    if (version.Step() != SQLITE_ROW) return db_.Error("not an Anki collection");
    std::map<int64_t, std::string> deck_names;
    if (version.Int(0) >= kFirstTableSchema) {
        LINTORA_RETURN_IF_ERROR(ReadTypesAndDecks(&deck_names));
    } else {
        LINTORA_RETURN_IF_ERROR(ReadLegacyTypesAndDecks(&deck_names));
    }
    return CountDecks(deck_names);
}

Status CollectionReader::ReadLegacyTypesAndDecks(std::map<int64_t, std::string>* deck_names) {
    Statement s(db_.db(), "SELECT models, decks FROM col");
    if (s.Step() != SQLITE_ROW) return db_.Error("not an Anki collection");
    // JSON that does not parse gives an empty object, which leaves no types or decks rather than
    // an error.
    const QJsonObject models = QJsonDocument::fromJson(QByteArray::fromStdString(s.Text(0))).object();
    const QJsonObject decks = QJsonDocument::fromJson(QByteArray::fromStdString(s.Text(1))).object();
    for (auto it = models.begin(); it != models.end(); ++it) {
        const QJsonObject model = it.value().toObject();
        NoteTypeFields type;
        type.name = model.value("name").toString().toStdString();
        QJsonArray fields = model.value("flds").toArray();
        std::vector<std::pair<int, std::string>> ordered;
        for (int i = 0; i < fields.size(); ++i) {
            const QJsonObject field = fields[i].toObject();
            // A field without "ord" falls back to its position in the array.
            ordered.emplace_back(field.value("ord").toInt(i), field.value("name").toString().toStdString());
        }
        // The sort is stable, so fields with equal ord keep their array order; ords [1, 0] named
        // [Back, Front] give the fields [Front, Back].
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [ord, field_name] : ordered) type.fields.push_back(std::move(field_name));
        // The model's JSON key becomes the type id; a key that is not a number converts to 0.
        note_types_[it.key().toLongLong()] = std::move(type);
    }
    for (auto it = decks.begin(); it != decks.end(); ++it) {
        (*deck_names)[it.key().toLongLong()] = it.value().toObject().value("name").toString().toStdString();
    }
    return Status::Ok();
}

Status CollectionReader::ReadTypesAndDecks(std::map<int64_t, std::string>* deck_names) {
    Statement types(db_.db(), "SELECT id, name FROM notetypes");
    while (types.Step() == SQLITE_ROW) note_types_[types.Int(0)].name = types.Text(1);
    Statement fields(db_.db(), "SELECT ntid, name FROM fields ORDER BY ntid, ord");
    while (fields.Step() == SQLITE_ROW) note_types_[fields.Int(0)].fields.push_back(fields.Text(1));
    Statement decks(db_.db(), "SELECT id, name FROM decks");
    while (decks.Step() == SQLITE_ROW) {
        // The table separates sub-deck names with a unit separator.
        QString deck_name = QString::fromStdString(decks.Text(1));
        // For example, "Parent\x1fChild" becomes "Parent::Child", which is the form InDeck and
        // `decks_` use.
        deck_name.replace(QChar(0x1f), QStringLiteral("::"));
        (*deck_names)[decks.Int(0)] = deck_name.toStdString();
    }
    // A statement that failed to prepare, for example on a missing table, simply yields no rows,
    // so the failure is only reported here, after the loops.
    if (!types.prepared() || !fields.prepared() || !decks.prepared()) {
        return db_.Error("not an Anki collection");
    }
    return Status::Ok();
}

Status CollectionReader::CountDecks(const std::map<int64_t, std::string>& deck_names) {
    deck_names_ = deck_names;
    // A card lent to a filtered deck still belongs to its home deck.
    Statement s(db_.db(),
                "SELECT CASE WHEN odid != 0 THEN odid ELSE did END AS home, count(DISTINCT nid) "
                "FROM cards GROUP BY home");
    // The map merges counts by name, so two deck ids that share a name add together, and `decks_`
    // comes out sorted by name.
    std::map<std::string, int64_t> by_name;
    while (s.Step() == SQLITE_ROW) {
        const auto found = deck_names.find(s.Int(0));
        const std::string deck_name =
            found != deck_names.end() ? found->second : "#" + std::to_string(s.Int(0));
        by_name[deck_name] += s.Int(1);
    }
    if (!s.prepared()) return db_.Error("not an Anki collection");
    for (const auto& [deck_name, count] : by_name) decks_.push_back({deck_name, count});
    return Status::Ok();
}

Status CollectionReader::Notes(const std::string& deck, std::vector<CollectionNote>* notes) {
    notes->clear();
    // Creating the table fails if `chosen` already exists, so every path past this line reaches
    // the DROP below.
    LINTORA_RETURN_IF_ERROR(db_.Execute("CREATE TEMP TABLE chosen(did INTEGER PRIMARY KEY)"));
    {
        Statement add(db_.db(), "INSERT INTO chosen VALUES (?1)");
        for (const auto& [id, deck_name] : deck_names_) {
            // An empty `deck` chooses every known deck; otherwise only `deck` and its sub-decks
            // are chosen.
            if (!deck.empty() && !InDeck(deck, deck_name)) continue;
            add.Bind(1, id);
            add.Step();
            // The reset lets the same statement be rebound for the next id, and the enclosing
            // block ends `add` before the query below runs.
            add.Reset();
        }
    }
    Statement s(db_.db(),
                "SELECT id, mid, flds, tags FROM notes WHERE ?1 OR id IN (SELECT nid FROM cards "
                "WHERE (CASE WHEN odid != 0 THEN odid ELSE did END) IN chosen) ORDER BY id");
    // ?1 is 1 for an empty `deck`, so the WHERE holds for every note, including notes without
    // cards; otherwise only notes with a card whose home deck is in `chosen` are returned.
    s.Bind(1, static_cast<int64_t>(deck.empty()));
    while (s.Step() == SQLITE_ROW) {
        notes->push_back({s.Int(0), s.Int(1), SplitFields(s.Text(2)), s.Text(3)});
    }
    // The status is kept so that the table is dropped even when the read failed; a failing DROP is
    // returned in its place.
    const Status read = s.prepared() ? Status::Ok() : db_.Error("cannot read the notes");
    LINTORA_RETURN_IF_ERROR(db_.Execute("DROP TABLE chosen"));
    return read;
}

}  // namespace lintora::anki

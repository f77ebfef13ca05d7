/*
 * Turns a word bank into an Anki .apkg package. ExportBankToPackage reads every word, can speak
 * each one to MP3, and passes the words, the bank's fingerprint and the current time to
 * BuildPackage. BuildPackage takes note, card, GUID and media names from DeckIds seeded by the
 * fingerprint, stores each MP3 as a numbered zip entry and builds a legacy collection from the
 * notes. The collection and a JSON media map are added last, and ExportBankToPackage writes the
 * finished bytes over the target file with ReplaceFile.
 */
#include "anki/deck_export.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <filesystem>
#include <map>

#include "anki/deck_ids.h"
#include "anki/field_text.h"
#include "anki/legacy_collection.h"
#include "anki/note_type.h"
#include "anki/package_zip.h"
#include "anki/word_audio.h"
#include "common/file_replace.h"
#include "review/bank_review.h"
#include "wordbank/word_list_files.h"
#include "wordbank/word_list_rules.h"

namespace lintora::anki {

bool IsAnkiPackageName(const std::string& path) {
    return wordbank::HasExtension(path, ".apkg");
}

Status BuildPackage(const std::vector<wordbank::Word>& words, const std::string& deck_name,
                    const std::string& fingerprint, const std::vector<std::string>& mp3s,
                    bool reverse, int64_t now_ms, std::string* package) {
    DeckIds ids(fingerprint);
    DeckContents deck;
    deck.name = deck_name;
    deck.deck_id = ids.DeckId();
    deck.reverse = reverse;
    deck.now_ms = now_ms;
    deck.notes.reserve(words.size());
    ZipWriter zip;
    LINTORA_RETURN_IF_ERROR(zip.Start());
    QJsonObject media;  // the legacy media map: entry name -> file name
    std::map<int32_t, int> occurrences;
    for (size_t i = 0; i < words.size(); ++i) {
        const wordbank::Word& w = words[i];
        // Repeats of a serial are told apart by occurrence; two words with serial 5 take
        // occurrences 0 and 1 in list order.
        const int occurrence = occurrences[w.serial]++;
        DeckNote note;
        note.id = ids.NoteId(w.serial, occurrence);
        note.guid = ids.Guid(w.serial, occurrence);
        // Only the flag "1" marks a note; any other flag leaves it unmarked.
        note.marked = w.flag == "1";
        note.fields.resize(kFieldCount);
        note.fields[kWordField] = FieldFromText(w.word);
        note.fields[kPhoneticField] = FieldFromText(wordbank::PhoneticForList(w.phonetic));
        note.fields[kDefinitionField] = FieldFromText(w.definition);
        note.fields[kSerialField] = std::to_string(w.serial);
        // `mp3s` is indexed by word position, so a word beyond its end, or one with an empty
        // entry, gets no sound field.
        if (i < mp3s.size() && !mp3s[i].empty()) {
            const std::string file = ids.MediaName(w.serial, occurrence);
            note.fields[kSoundField] = "[sound:" + file + "]";
            // Entries are named by the count already in the map, so the first sound is "0" and the
            // second "1". Each name pairs the zip entry with its file name in the media map, and
            // MP3s are stored uncompressed.
            const std::string entry = std::to_string(media.size());
            media.insert(QString::fromStdString(entry), QString::fromStdString(file));
            LINTORA_RETURN_IF_ERROR(zip.Add(entry, mp3s[i], /*compress=*/false));
        }
        note.card_ids.push_back(ids.CardId(w.serial, occurrence, 0));
        // With `reverse`, each note gets a second card using template index 1.
        if (reverse) note.card_ids.push_back(ids.CardId(w.serial, occurrence, 1));
        deck.notes.push_back(std::move(note));
    }
    std::string collection;
    LINTORA_RETURN_IF_ERROR(BuildLegacyCollection(deck, &collection));
    LINTORA_RETURN_IF_ERROR(zip.Add("collection.anki2", std::move(collection), true));
    LINTORA_RETURN_IF_ERROR(
        zip.Add("media", QJsonDocument(media).toJson(QJsonDocument::Compact).toStdString(), true));
    return zip.Finish(package);
}

Status ExportBankToPackage(const std::string& bank, const std::string& package,
                           const DeckExportOptions& options) {
    std::vector<wordbank::Word> words;
    LINTORA_RETURN_IF_ERROR(wordbank::ReadWholeBank(bank, &words));
    std::vector<std::string> mp3s;
    if (options.audio) {
        std::vector<std::string> texts;
        texts.reserve(words.size());
        for (const auto& w : words) texts.push_back(w.word);
        LINTORA_RETURN_IF_ERROR(SpeakEachToMp3(texts, options.voice, options.progress, &mp3s));
    }
    // The time is Unix milliseconds.
    const int64_t now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    std::string bytes;
    // The deck is named after the bank file's stem, so "/x/verbs.wrd" gives "verbs".
    LINTORA_RETURN_IF_ERROR(BuildPackage(words, std::filesystem::path(bank).stem().string(),
                                         review::IdentifyBank(bank, words).fingerprint, mp3s,
                                         options.reverse, now_ms, &bytes));
    return ReplaceFile(package, bytes);
}

}  // namespace lintora::anki

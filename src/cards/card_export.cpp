/*
 * Prepares and writes one pass of word cards as JPEG files: PrepareWordCards settles the range and
 * caps the pass, CountExistingCards finds the files a pass would replace, and WriteCards renders
 * and saves each card. The last two walk the same rows in the same order through a fresh CardNames
 * each, so they give every word the same file name, numbered repeats included.
 */
#include "cards/card_export.h"

#include <algorithm>
#include <filesystem>

#include "cards/jpeg_writer.h"
#include "wordbank/phonetic.h"

namespace lintora::cards {

int32_t PrepareWordCards(wordbank::StudyState& state, wordbank::StudyView& view,
                         const std::function<void()>& apply_range) {
    if (state.mRangeChanged) {
        if (apply_range) apply_range();
        state.mRangeChanged = false;
    }
    // E.g. 350 counted words with 350 rows give a limit of 200, and Text2 gets the serial of row
    // 199.
    const int32_t count = std::min(state.mWordCount, state.gWordSet.RecordCount());
    if (count <= 0) return 0;
    const int32_t limit = std::min(count, kMaxCardsPerPass);
    wordbank::Word last;
    // If the last word cannot be read the box is left as it is, but the limit is still returned.
    if (state.gWordSet.WordAt(limit - 1, &last).ok()) {
        view.SetCaption(wordbank::Control::Text2, std::to_string(last.serial));
    }
    return limit;
}

CardText CardTextFor(const wordbank::Word& word) {
    return CardText{word.word, wordbank::PhoneticToIpa(word.phonetic), word.definition,
                    std::to_string(word.serial)};
}

std::string CardNames::Next(std::string_view serial) {
    const std::string name = CardFileName(serial);
    // The count is kept per name, so serials sharing a name are numbered too; a third request
    // gives "-3". The substr drops the last four characters, the ".jpg" the name is taken to end
    // with.
    const int times = ++given_[name];
    if (times == 1) return name;
    return name.substr(0, name.size() - 4) + "-" + std::to_string(times) + ".jpg";
}

std::string CardPath(const std::string& folder, std::string_view name) {
    return folder + "/" + std::string(name);
}

int32_t CountExistingCards(const wordbank::WordSet& words, int32_t record_limit,
                           const std::string& folder) {
    const int32_t count = std::min(record_limit, words.RecordCount());
    CardNames names;
    int32_t existing = 0;
    for (int32_t i = 0; i < count; ++i) {
        wordbank::Word word;
        // An unreadable row takes no name, as in WriteCards, so the later names match the files
        // the pass would write.
        if (!words.WordAt(i, &word).ok()) continue;
        std::error_code ec;
        // With the error_code overload, a path that cannot be checked counts as absent instead of
        // throwing.
        if (std::filesystem::exists(CardPath(folder, names.Next(std::to_string(word.serial))), ec)) {
            ++existing;
        }
    }
    return existing;
}

CardPassResult WriteCards(CardSize size, const wordbank::WordSet& words, int32_t record_limit,
                          const std::string& folder, const std::function<void()>& after_each) {
    CardPassResult result;
    // Window events run between cards; a copy of the selection keeps the pass on its own bank's
    // rows even if the learner switches banks meanwhile.
    const wordbank::WordSet selection = words;
    const int32_t count = std::min(record_limit, selection.RecordCount());
    if (count <= 0) return result;
    EnsureGuiApplication();
    CardRenderer renderer(size);
    cDIBSection dib;  // one buffer for the whole pass
    CardNames names;
    for (int32_t i = 0; i < count; ++i) {
        wordbank::Word word;
        Status s = selection.WordAt(i, &word);
        if (s.ok()) {
            const CardText text = CardTextFor(word);
            renderer.Render(text, &dib);
            s = mIntelJPEGLibrary::WriteJpegFile(dib, CardPath(folder, names.Next(text.serial)),
                                                 90);
        }
        if (s.ok()) {
            ++result.written;
        } else {
            // failed++ == 0 holds only for the first failure, so first_error keeps the earliest
            // error.
            if (result.failed++ == 0) result.first_error = s;
        }
        // Runs after failed cards too, so the caller sees one step per word.
        if (after_each) after_each();
    }
    return result;
}

}  // namespace lintora::cards

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "cards/card_layout.h"
#include "cards/card_renderer.h"
#include "common/status.h"
#include "wordbank/study_state.h"
#include "wordbank/study_view.h"
#include "wordbank/word_set.h"

namespace lintora::cards {

// The most cards one export pass makes.
inline constexpr int32_t kMaxCardsPerPass = 200;

// The menu command "制作单词卡片" up to the point where its dialog opens: applies a pending range
// edit (through `apply_range`, then clears the flag), takes the first min(count, 200) words and
// puts the serial of the last of them into the range-end box Text2 (an edit of that box, which
// the view's change rule handles).  Returns how many cards the pass will make; 0 means the
// selection is empty and no dialog opens.  The selection's cursor is not moved.
int32_t PrepareWordCards(wordbank::StudyState& state, wordbank::StudyView& view,
                         const std::function<void()>& apply_range);

// The card texts of a word: the stored phonetic converted to IPA, the serial as text.
CardText CardTextFor(const wordbank::Word& word);

// The file names of one pass's cards, handed out in the pass's order: CardFileName(serial),
// and for a name the pass has given before (a repeated serial, or serials that share their last
// four digits) "-2", "-3", … before ".jpg", so that every card has a file of its own.
class CardNames {
  public:
    std::string Next(std::string_view serial);

  private:
    std::map<std::string, int, std::less<>> given_;
};

// Path of a card in a folder: folder + "/" + name.  The folder text is used as given (a
// trailing separator gives a doubled one, which the system reads as one).
std::string CardPath(const std::string& folder, std::string_view name);

// How many of the files a pass would write into `folder` (for the first `record_limit` words of
// `words`) are there already: the pass would replace them.
int32_t CountExistingCards(const wordbank::WordSet& words, int32_t record_limit,
                           const std::string& folder);

struct CardPassResult {
    int32_t written = 0;
    int32_t failed = 0;
    Status first_error;  // the first failed card's error; the pass goes on after it
};

// One export pass: cards for the first `record_limit` words of `words` (fewer when the
// selection is shorter), walked with their own index so the word on display and the playback
// cursor stay where they are.  A card that cannot be saved is skipped and the pass continues.
// `after_each`, when set, runs after every card (the window lets pending events run there).
CardPassResult WriteCards(CardSize size, const wordbank::WordSet& words, int32_t record_limit,
                          const std::string& folder, const std::function<void()>& after_each = {});

// Large cards (220 × 161) into the dialog's folder text.
inline CardPassResult xue1(const wordbank::WordSet& words, int32_t record_limit,
                           const std::string& folder,
                           const std::function<void()>& after_each = {}) {
    return WriteCards(CardSize::kLarge, words, record_limit, folder, after_each);
}

// Small cards (150 × 110) into the main window's path box Text3.
inline CardPassResult xue2(const wordbank::WordSet& words, int32_t record_limit,
                           const std::string& folder,
                           const std::function<void()>& after_each = {}) {
    return WriteCards(CardSize::kSmall, words, record_limit, folder, after_each);
}

}  // namespace lintora::cards

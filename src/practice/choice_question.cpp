/*
 * Builds a multiple-choice question: the pool is shuffled with the seeded QuestionRandom,
 * distractors are picked in that order, and the answer is inserted at a random index.
 */
#include "practice/choice_question.h"

#include <algorithm>
#include <set>

#include "practice/answer_check.h"
#include "practice/part_of_speech.h"

namespace lintora::practice {

std::vector<wordbank::Word> Distractors(const wordbank::Word& answer,
                                        const std::vector<wordbank::Word>& pool, size_t count,
                                        QuestionRandom& random) {
    std::vector<const wordbank::Word*> shuffled;
    shuffled.reserve(pool.size());
    for (const auto& w : pool) shuffled.push_back(&w);
    // Fisher–Yates on pointers, so a seed gives the same order.
    for (size_t i = shuffled.size(); i > 1; --i) std::swap(shuffled[i - 1], shuffled[random.Below(i)]);

    // Seeded with the answer's own spelling and meaning, so the answer's entry in the pool is
    // skipped.
    std::set<std::string> spellings{NormalizeAnswer(answer.word)};
    std::set<std::string> meanings{std::string(DefinitionMeaning(answer.definition))};
    const std::string part = PartOfSpeech(answer.definition);
    std::vector<wordbank::Word> chosen;
    auto take = [&](bool same_part) {
        for (const wordbank::Word* w : shuffled) {
            if (chosen.size() == count) return;
            if (!part.empty() && (PartOfSpeech(w->definition) == part) != same_part) continue;
            const std::string spelling = NormalizeAnswer(w->word);
            const std::string meaning(DefinitionMeaning(w->definition));
            if (spelling.empty() || meaning.empty()) continue;
            if (spellings.contains(spelling) || meanings.contains(meaning)) continue;
            spellings.insert(spelling);
            meanings.insert(meaning);
            chosen.push_back(*w);
        }
    };
    take(true);
    // Too few words of that part of speech: any other word still teaches more than none.
    if (!part.empty()) take(false);
    return chosen;
}

Choices MakeChoices(const wordbank::Word& answer, const std::vector<wordbank::Word>& pool,
                    QuestionRandom& random) {
    Choices c;
    c.options = Distractors(answer, pool, kChoicesPerQuestion - 1, random);
    // Below(size + 1) allows every place, after the last distractor too; with no distractors the
    // answer sits alone at 0.
    c.correct = random.Below(c.options.size() + 1);
    c.options.insert(c.options.begin() + static_cast<std::ptrdiff_t>(c.correct), answer);
    return c;
}

}  // namespace lintora::practice

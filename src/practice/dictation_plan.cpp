/*
 * Lays out the timetable of a dictation recording and the numbering it speaks. PlanTurn turns
 * measured clip lengths into grid start times, and PlanDictation chains turns so each starts where
 * the last writing gap ended.
 */
#include "practice/dictation_plan.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace lintora::practice {
namespace {

// Rounds up, never down: 1234 gives 1240, 1240 stays.
int64_t OnGrid(int64_t ms) { return (ms + kGridMs - 1) / kGridMs * kGridMs; }

int64_t Letters(const std::string& word) {
    return std::count_if(word.begin(), word.end(),
                         [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

}  // namespace

int64_t WritingGapMs(const std::string& word, const DictationPace& pace) {
    // An explicit gap, even 0, applies to every word: 1.25 s gives 1250 ms.
    if (pace.gap_seconds) return std::llround(*pace.gap_seconds * 1000.0);
    // Counts letters only: "ice-cream" has 8, giving 2000 + 8 × 300 = 4400 ms.
    return kGapBaseMs + kGapPerLetterMs * Letters(word);
}

std::string NumberLabel(int32_t number, bool mandarin) {
    return mandarin ? "第 " + std::to_string(number) + " 个" : "Number " + std::to_string(number);
}

std::string MandarinNumberSpeech(int32_t number) {
    static const char* const kDigits[] = {"零", "一", "二", "三", "四",
                                          "五", "六", "七", "八", "九"};
    static const char* const kUnits[] = {"", "十", "百", "千"};
    if (number <= 0 || number > 9999) return "第" + std::to_string(number) + "个";
    std::string text;
    const std::string digits = std::to_string(number);
    bool zero_pending = false;
    for (size_t i = 0; i < digits.size(); ++i) {
        const int d = digits[i] - '0';
        const size_t unit = digits.size() - 1 - i;
        if (d == 0) {
            // A zero inside marks one 零 before the next non-zero digit; trailing zeros add
            // nothing, so 105 reads 一百零五 and 1000 一千.
            zero_pending = !text.empty();
            continue;
        }
        if (zero_pending) text += kDigits[0];
        zero_pending = false;
        // 十二, not 一十二, when ten leads.
        if (!(d == 1 && unit == 1 && text.empty())) text += kDigits[d];
        text += kUnits[unit];
    }
    return "第" + text + "个";
}

DictationTurn PlanTurn(int32_t number, int64_t start_ms, const std::string& word,
                       int64_t number_length_ms, int64_t word_length_ms, const DictationPace& pace) {
    DictationTurn turn;
    turn.number = number;
    turn.number_ms = OnGrid(start_ms);
    int64_t end = turn.number_ms + number_length_ms + kAfterNumberMs;
    // A repeat below 1 still says the word once.
    for (int32_t r = 0; r < std::max(1, pace.repeat); ++r) {
        const int64_t at = OnGrid(r == 0 ? end : end + kBetweenRepeatsMs);
        turn.word_ms.push_back(at);
        end = at + word_length_ms;
    }
    // Example: start 0, number 700 ms, word 500 ms, repeat 2, "cat": number at 0, words at 1300
    // and 2800, end OnGrid(3300 + 2900) = 6200.
    turn.end_ms = OnGrid(end + WritingGapMs(word, pace));
    return turn;
}

std::vector<DictationTurn> PlanDictation(const std::vector<std::string>& words,
                                         const std::vector<int64_t>& number_lengths_ms,
                                         const std::vector<int64_t>& word_lengths_ms,
                                         const DictationPace& pace) {
    std::vector<DictationTurn> turns;
    int64_t start = 0;
    for (size_t k = 0; k < words.size(); ++k) {
        // Both length vectors are indexed unchecked, so each needs at least as many entries as
        // words.
        turns.push_back(PlanTurn(static_cast<int32_t>(k + 1), start, words[k],
                                 number_lengths_ms[k], word_lengths_ms[k], pace));
        start = turns.back().end_ms;
    }
    return turns;
}

}  // namespace lintora::practice

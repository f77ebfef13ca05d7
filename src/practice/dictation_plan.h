#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lintora::practice {

// How a dictation recording is paced.
struct DictationPace {
    int32_t repeat = 2;                 // times each word is said
    std::optional<double> gap_seconds;  // time to write after the word; default by its length
};

inline constexpr int64_t kAfterNumberMs = 600;   // between the number and the word
inline constexpr int64_t kBetweenRepeatsMs = 1000;
inline constexpr int64_t kGapBaseMs = 2000;      // the default time to write ...
inline constexpr int64_t kGapPerLetterMs = 300;  // ... grows with the word
// Every sound starts on this grid, so the lyrics stamps (hundredths) are exact.
inline constexpr int64_t kGridMs = 10;

// The time to write a word after it was last said.
int64_t WritingGapMs(const std::string& word, const DictationPace& pace);

// The number as announced: "第 1 个" (Mandarin) or "Number 1"; and as a Mandarin voice should
// read it, in Chinese numerals ("第十二个"), since such voices may spell out digits.
std::string NumberLabel(int32_t number, bool mandarin);
std::string MandarinNumberSpeech(int32_t number);

// When each sound of one word's turn begins.
struct DictationTurn {
    int32_t number = 0;  // from 1
    int64_t number_ms = 0;
    std::vector<int64_t> word_ms;  // one per repetition
    int64_t end_ms = 0;            // the end of the writing gap: the next turn's start
};

// One turn starting at `start_ms`, from the spoken lengths of its number and word.
DictationTurn PlanTurn(int32_t number, int64_t start_ms, const std::string& word,
                       int64_t number_length_ms, int64_t word_length_ms, const DictationPace& pace);

// Lays the turns out one after the other from the spoken lengths (in ms) of each number and
// each word; the recording lasts until the last turn's end.
std::vector<DictationTurn> PlanDictation(const std::vector<std::string>& words,
                                         const std::vector<int64_t>& number_lengths_ms,
                                         const std::vector<int64_t>& word_lengths_ms,
                                         const DictationPace& pace);

}  // namespace lintora::practice

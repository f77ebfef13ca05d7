#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"
#include "practice/dictation_plan.h"
#include "recording/lrc_text.h"
#include "speech/speech_synthesizer.h"

namespace lintora::practice {

// A dictation as heard: each word's number announced, the word said `repeat` times, a gap to
// write it down.
struct DictationRecording {
    std::vector<DictationTurn> turns;
    bool mandarin_numbers = false;  // "第 1 个" rather than "Number 1"
    std::string lrc_text;           // the numbers only, at their times: the words are answers
    std::string mp3;                // tagged with the bank, the serial range and the lyrics
};

struct DictationWord {
    std::string word;
    int32_t serial = 0;
};

// Speaks and encodes the dictation of `words`.  Numbers are announced in Mandarin when the
// synthesizer has a Mandarin (definitions') voice, in English otherwise.  Without a
// synthesizer (nullptr) the turns keep their gaps in silence.  `bank` names the
// recording in its tags.
Status RenderDictation(const std::vector<DictationWord>& words, const DictationPace& pace,
                       speech::SpeechSynthesizer* synthesizer, const std::string& bank,
                       DictationRecording* out);

// The lyrics stamp of a time, in hundredths: "mm:ss.xx".
std::string HundredthsStamp(int64_t ms);

}  // namespace lintora::practice

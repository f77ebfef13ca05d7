#pragma once

#include <string>
#include <vector>

#include "cards/card_sheet.h"
#include "common/status.h"
#include "practice/dictation_recording.h"
#include "recording/lrc_text.h"
#include "speech/speech_synthesizer.h"
#include "wordbank/word_table.h"

namespace lintora::practice {

struct DictationOptions {
    DictationPace pace;
    std::string bank;  // names the recording and the sheet
    cards::PaperSize paper = cards::PaperSize::kA4;
    recording::LrcEncoding lrc_encoding = recording::LrcEncoding::kGbk;
};

// Writes a dictation of `words` as NAME.mp3, NAME.lrc and NAME.pdf (`name` without extension):
// all three in full before any replaces an old file, so a failure leaves the old ones as they
// were.  *recording, when given, receives what was heard and when.  Needs no display: the sheet
// is drawn off screen.
Status WriteDictation(const std::vector<wordbank::Word>& words, const DictationOptions& options,
                      speech::SpeechSynthesizer* synthesizer, const std::string& name,
                      DictationRecording* recording = nullptr);

}  // namespace lintora::practice

/*
 * Renders a dictation to MP3 plus lyrics text. Number and word clips are synthesized ahead on
 * worker threads, laid on one sample track at PlanTurn's times and encoded turn by turn; each turn
 * adds a lyrics line, and the MP3 is tagged with bank and serial range.
 */
#include "practice/dictation_recording.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "recording/mp3_encoder.h"
#include "recording/mp3_tags.h"
#include "recording/synthesis_queue.h"
#include "sound/speech_samples.h"
#include "sound/speech_track.h"

namespace lintora::practice {
namespace {

// A dictation is mostly the silence left for writing, and a hundred words make a quarter of an
// hour: LAME's quality 7 encodes it several times faster than the recordings' "-h", with the
// same bit rate and no audible difference on speech.
constexpr recording::Mp3Settings kDictationMp3{7, 64};

size_t FrameAt(int64_t ms) {
    // Multiplies before dividing so the frame keeps sub-millisecond precision; the remainder is
    // truncated.
    return static_cast<size_t>(ms * speech::kSpeechSampleRate / 1000);
}

int64_t LengthMs(const std::vector<int16_t>& samples) {
    // Measures only what SkipLeadingSilence leaves, in whole milliseconds, truncated.
    const size_t frames = sound::SkipLeadingSilence(samples).size();
    return static_cast<int64_t>(frames) * 1000 / speech::kSpeechSampleRate;
}

}  // namespace

std::string HundredthsStamp(int64_t ms) {
    // Negative times clamp to 0 and minutes do not wrap: 75430 ms gives 7543 hundredths,
    // "01:15.43".
    const int64_t hundredths = std::max<int64_t>(0, ms) / 10;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld",
                  static_cast<long long>(hundredths / 6000),
                  static_cast<long long>(hundredths / 100 % 60),
                  static_cast<long long>(hundredths % 100));
    return text;
}

Status RenderDictation(const std::vector<DictationWord>& words, const DictationPace& pace,
                       speech::SpeechSynthesizer* synthesizer, const std::string& bank,
                       DictationRecording* out) {
    if (words.empty()) return Status::InvalidArgument("dictation: no words to dictate");
    *out = {};
    // A non-empty clip for the first number decides: the Mandarin form then serves every spoken
    // number and lyrics label; with no synthesizer it is false.
    out->mandarin_numbers =
        synthesizer && !synthesizer->SynthesizeDefinition(MandarinNumberSpeech(1)).empty();
    const bool mandarin = out->mandarin_numbers;
    // Each turn's number, then its word, synthesized ahead on other threads.
    std::vector<recording::SynthesisQueue::Job> jobs;
    // Job 2k is turn k's number and 2k + 1 its word, the indexes the Take calls below use; the
    // word job holds words by reference, which outlives the queue here.
    for (size_t k = 0; k < words.size(); ++k) {
        const int32_t number = static_cast<int32_t>(k + 1);
        jobs.emplace_back([synthesizer, number, mandarin] {
            if (!synthesizer) return std::vector<int16_t>();
            return mandarin ? synthesizer->SynthesizeDefinition(MandarinNumberSpeech(number))
                            : synthesizer->Synthesize(NumberLabel(number, false));
        });
        jobs.emplace_back([synthesizer, &words, k] {
            return synthesizer ? synthesizer->Synthesize(words[k].word) : std::vector<int16_t>();
        });
    }
    // hardware_concurrency may report 0, so the clamp also gives at least one worker.
    recording::SynthesisQueue queue(std::move(jobs),
                                    std::clamp(std::thread::hardware_concurrency(), 1U, 3U));
    recording::Mp3Encoder encoder;
    LINTORA_RETURN_IF_ERROR(encoder.Start(speech::kSpeechSampleRate, 1, kDictationMp3));
    sound::SpeechTrack track;
    size_t encoded = 0;
    recording::LrcText lrc;
    int64_t start = 0;
    for (size_t k = 0; k < words.size(); ++k) {
        const std::vector<int16_t> number = queue.Take(2 * k);
        const std::vector<int16_t> word = queue.Take(2 * k + 1);
        const DictationTurn turn = PlanTurn(static_cast<int32_t>(k + 1), start, words[k].word,
                                            LengthMs(number), LengthMs(word), pace);
        track.Place(FrameAt(turn.number_ms), number);
        for (const int64_t at : turn.word_ms) track.Place(FrameAt(at), word);
        // Extends the track with silence to the end of the writing gap, so the gap is encoded too.
        track.Resize(FrameAt(turn.end_ms));
        // Everything up to this turn's end is final: encode it while the next is synthesized.
        LINTORA_RETURN_IF_ERROR(
            encoder.Encode(std::span<const int16_t>(track.data() + encoded, track.size() - encoded)));
        // The next turn starts on the grid at or after this end_ms, so nothing placed later falls
        // into samples already encoded.
        encoded = track.size();
        const std::string label = NumberLabel(turn.number, mandarin);
        if (k == 0) {
            lrc.Begin(HundredthsStamp(turn.number_ms), label);
        } else {
            lrc.Append(HundredthsStamp(turn.number_ms), label);
        }
        start = turn.end_ms;
        out->turns.push_back(turn);
    }
    LINTORA_RETURN_IF_ERROR(encoder.Finish());
    out->mp3 = encoder.TakeOutput();
    out->lrc_text = lrc.text();
    recording::Mp3Tags tags = recording::RecordingTags(bank, words.front().serial,
                                                       words.back().serial, out->lrc_text);
    // Replaces the title from RecordingTags: serials 21 and 40 end it with "21-40".
    tags.title = bank + " 听写 " + std::to_string(words.front().serial) + "-" +
                 std::to_string(words.back().serial);
    return recording::TagMp3(&out->mp3, tags);
}

}  // namespace lintora::practice

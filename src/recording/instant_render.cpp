#include "recording/instant_render.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "recording/mp3_tags.h"
#include "recording/recording_files.h"
#include "player/study_timers.h"
#include "sound/speech_samples.h"
#include "sound/speech_track.h"
#include "recording/synthesis_queue.h"

namespace lintora::recording {
namespace {

Status CheckPace(const std::vector<RecordingWord>& words, int interval_ms) {
    if (words.empty()) return Status::InvalidArgument("recording: no words to record");
    if (interval_ms <= 0) {
        return Status::InvalidArgument("recording: step interval " + std::to_string(interval_ms) +
                                       " ms (must be positive)");
    }
    return Status::Ok();
}

// Hands the finished front of the track to the encoder thread while the words are placed.
class EncoderFeed {
  public:
    EncoderFeed(const sound::SpeechTrack& track, Mp3Encoder& encoder)
        : track_(track), encoder_(encoder), thread_([this] { Run(); }) {}
    ~EncoderFeed() { Close(); }

    // Everything before `frame` is final.
    void Publish(size_t frame) {
        {
            std::lock_guard lock(mutex_);
            ready_ = std::max(ready_, frame);
        }
        changed_.notify_one();
    }

    // Waits until everything published is encoded; returns the encoder's status.
    Status Close() {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                closed_ = true;
            }
            changed_.notify_one();
            thread_.join();
        }
        return status_;
    }

    bool failed() const { return failed_; }

  private:
    void Run() {
        size_t encoded = 0;
        for (;;) {
            size_t ready = 0;
            bool closed = false;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return ready_ > encoded || closed_; });
                ready = ready_;
                closed = closed_;
            }
            if (ready > encoded) {
                status_ = encoder_.Encode(
                    std::span<const int16_t>(track_.data() + encoded, ready - encoded));
                encoded = ready;
                if (!status_.ok()) {
                    failed_ = true;
                    return;
                }
            } else if (closed) {
                return;
            }
        }
    }

    const sound::SpeechTrack& track_;
    Mp3Encoder& encoder_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t ready_ = 0;
    bool closed_ = false;
    std::atomic<bool> failed_{false};
    Status status_;
    std::thread thread_;
};

// Synthesis runs ahead on this many threads besides the encoder's: voices that take longer than
// the encoder would otherwise leave a processor idle.
unsigned SynthesisThreads() {
    return std::clamp(std::thread::hardware_concurrency(), 2U, 4U);
}

}  // namespace

std::vector<int64_t> PassStepTimes(size_t word_count, int interval_ms,
                                   const std::vector<int64_t>& spoken_ms) {
    std::vector<int64_t> times(2 * word_count + 1, 0);
    for (size_t k = 0; k < word_count; ++k) {
        times[2 * k + 1] = times[2 * k] + interval_ms;
        const int64_t spoken = k < spoken_ms.size() ? spoken_ms[k] : 0;
        times[2 * k + 2] = times[2 * k + 1] + player::RevealStepMs(interval_ms, spoken);
    }
    return times;
}

int64_t SpokenMs(std::span<const int16_t> speech) {
    // Rounded up: the next word may come a little late, never into the definition's end.
    const int64_t frames = static_cast<int64_t>(sound::SkipLeadingSilence(speech).size());
    return (frames * 1000 + sound::kSpeechSampleRate - 1) / sound::kSpeechSampleRate;
}

std::string RenderLrcText(const std::vector<RecordingWord>& words, int interval_ms,
                          const std::vector<int64_t>& step_times) {
    const std::vector<int64_t> times =
        step_times.size() == 2 * words.size() + 1 ? step_times
                                                  : PassStepTimes(words.size(), interval_ms);
    LrcText lrc;
    for (size_t k = 0; k < words.size(); ++k) {
        if (k == 0) {
            lrc.Begin(StampText(0), words[k].word);
        } else {
            lrc.Append(StampText(times[2 * k]), words[k].word);
        }
        lrc.Append(StampText(times[2 * k + 1]), words[k].definition);
    }
    return lrc.text();
}

Status RenderMp3(const std::vector<RecordingWord>& words, int interval_ms,
                 speech::SpeechSynthesizer* synthesizer, std::string* mp3,
                 const RenderOptions& options, std::string* lrc_text, int64_t* length_ms) {
    LINTORA_RETURN_IF_ERROR(CheckPace(words, interval_ms));
    Mp3Encoder encoder;
    LINTORA_RETURN_IF_ERROR(encoder.Start(sound::kSpeechSampleRate, 1, options.mp3));
    // What is spoken, in order: each word at its step and, when asked, each definition at the
    // step that reveals it (an empty one would only cut the word short).
    std::vector<size_t> steps;
    std::vector<SynthesisQueue::Job> jobs;
    for (size_t k = 0; k < words.size() && synthesizer != nullptr; ++k) {
        const RecordingWord& word = words[k];
        steps.push_back(2 * k);
        jobs.emplace_back([synthesizer, &word] { return synthesizer->Synthesize(word.word); });
        if (options.speak_definitions && !word.definition.empty()) {
            steps.push_back(2 * k + 1);
            jobs.emplace_back([synthesizer, &word] {
                return synthesizer->SynthesizeDefinition(word.definition);
            });
        }
    }
    SynthesisQueue speech(std::move(jobs), SynthesisThreads());
    // Spoken definitions move the steps after them, so their lengths come first; without
    // them the steps are known and the encoder starts with the first word.
    std::vector<std::vector<int16_t>> taken;
    std::vector<int64_t> spoken_ms(words.size(), 0);
    if (options.speak_definitions) {
        for (size_t i = 0; i < steps.size(); ++i) {
            taken.push_back(speech.Take(i));
            if (steps[i] % 2 == 1) spoken_ms[steps[i] / 2] = SpokenMs(taken.back());
        }
    }
    const std::vector<int64_t> times = PassStepTimes(words.size(), interval_ms, spoken_ms);
    sound::SpeechTrack track(FrameAtMs(times.back()), /*growable=*/false);
    {
        EncoderFeed feed(track, encoder);
        for (size_t i = 0; i < steps.size() && !feed.failed(); ++i) {
            const size_t frame = FrameAtMs(times[steps[i]]);
            // Speech only changes the track from its own start on.
            feed.Publish(frame);
            track.Place(frame, taken.empty() ? speech.Take(i) : std::move(taken[i]));
        }
        feed.Publish(track.size());
        LINTORA_RETURN_IF_ERROR(feed.Close());
    }
    LINTORA_RETURN_IF_ERROR(encoder.Finish());
    *mp3 = encoder.TakeOutput();
    std::string lyrics = RenderLrcText(words, interval_ms, times);
    LINTORA_RETURN_IF_ERROR(TagMp3(
        mp3, RecordingTags(options.bank, words.front().serial, words.back().serial, lyrics)));
    if (lrc_text != nullptr) *lrc_text = std::move(lyrics);
    if (length_ms != nullptr) *length_ms = times.back();
    return Status::Ok();
}

Status InstantRender(const std::vector<RecordingWord>& words, int interval_ms,
                     speech::SpeechSynthesizer* synthesizer, const std::string& name,
                     const RenderOptions& options, int64_t* length_ms) {
    std::string mp3;
    std::string lyrics;
    LINTORA_RETURN_IF_ERROR(
        RenderMp3(words, interval_ms, synthesizer, &mp3, options, &lyrics, length_ms));
    return WriteRecordingFiles(name, mp3, lyrics, options.lrc_encoding);
}

}  // namespace lintora::recording

#include "anki/word_audio.h"

#include <atomic>
#include <thread>

#include "recording/mp3_encoder.h"
#include "recording/synthesis_queue.h"
#include "sound/speech_samples.h"
#include "speech/speech_rate.h"
#include "speech/voice_catalog.h"

namespace lintora::anki {
namespace {

// A word's clip is short and spoken: LAME's quality 7 sounds as the recordings' "-h" does there,
// at a quarter of the time, and encoding is most of the work.
recording::Mp3Settings ClipSettings() {
    recording::Mp3Settings settings;
    settings.quality = 7;
    return settings;
}

}  // namespace

Status SpeakEachToMp3(const std::vector<std::string>& texts, const std::string& voice_name,
                      const std::function<void()>& progress, std::vector<std::string>* mp3s) {
    const std::string name = voice_name.empty() ? std::string(speech::kDefaultVoiceName)
                                                : voice_name;
    const speech::VoiceInfo* voice = speech::FindVoice(name);
    if (voice == nullptr || !speech::VoiceAvailable(*voice)) {
        return Status::InvalidArgument("voice '" + name +
                                       "' is not installed (see lintora-cli voices)");
    }
    const int32_t words_per_minute = speech::WordsPerMinute(speech::SpeechRate::kNormal);
    std::vector<recording::SynthesisQueue::Job> jobs;
    jobs.reserve(texts.size());
    for (const std::string& text : texts) {
        jobs.emplace_back([voice, &text, words_per_minute] {
            std::vector<int16_t> samples;
            speech::SynthesizeWithVoice(*voice, text, words_per_minute,
                                        [&samples](const int16_t* block, size_t count) {
                                            samples.insert(samples.end(), block, block + count);
                                            return true;
                                        });
            return samples;
        });
    }
    mp3s->assign(texts.size(), std::string());
    // One thread synthesizes ahead (espeak-ng takes one word at a time anyway); encoding takes
    // several times longer, so this thread and a helper encode the words as they come.
    recording::SynthesisQueue queue(std::move(jobs), 1);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    Status helper_status, own_status;
    const auto encode = [&](Status* status, bool report) {
        for (size_t i = next++; i < texts.size() && !failed; i = next++) {
            const std::vector<int16_t> samples = queue.Take(i);
            if (report && progress) progress();
            if (texts[i].empty()) continue;
            const std::span<const int16_t> heard = sound::SkipLeadingSilence(samples);
            if (heard.empty()) {
                *status = Status::IOError("voice '" + name + "' could not speak '" + texts[i] + "'");
            } else {
                *status = recording::EncodeMp3(heard, sound::kSpeechSampleRate, 1, &(*mp3s)[i],
                                               ClipSettings());
            }
            if (!status->ok()) failed = true;
        }
    };
    std::thread helper(encode, &helper_status, false);
    encode(&own_status, true);
    helper.join();
    LINTORA_RETURN_IF_ERROR(own_status);
    return helper_status;
}

}  // namespace lintora::anki

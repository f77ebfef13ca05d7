/*
 * Hands each utterance to the sound server after cutting its leading silence. An utterance that is
 * silent throughout stops whatever is sounding and counts as delivered.
 */
#include "sound/sound_output.h"

#include "sound/speech_samples.h"
#include "speech/speech_synthesizer.h"

namespace lintora::sound {

SoundOutput::SoundOutput() : server_(kSpeechSampleRate) {}

bool SoundOutput::Play(std::span<const int16_t> samples) {
    const std::span<const int16_t> audible = SkipLeadingSilence(samples);
    if (audible.empty()) {
        server_.Stop();
        return true;
    }
    return server_.Play(audible);
}

void SoundOutput::Stop() {
    server_.Stop();
}

}  // namespace lintora::sound

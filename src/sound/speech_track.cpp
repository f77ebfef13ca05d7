/*
 * Keeps a mono track in which each placed word overwrites the samples from its start frame on.
 * Place trims the word's leading near-silence, silences the earlier word's remaining tail, and
 * copies the new word in, either growing the track or clipping the word at its end.
 */
#include "sound/speech_track.h"

#include <algorithm>

#include "sound/speech_samples.h"

namespace lintora::sound {

SpeechTrack::SpeechTrack(size_t frames, bool growable) : samples_(frames, 0), growable_(growable) {}

void SpeechTrack::Place(size_t frame, std::span<const int16_t> speech) {
    speech = SkipLeadingSilence(speech);
    // The word still sounding stops where the new one starts.
    if (speech_end_ > frame) {
        // Both bounds are clamped to the track, so a start frame past a fixed-size end silences
        // nothing.
        std::fill(samples_.begin() + static_cast<ptrdiff_t>(std::min(frame, samples_.size())),
                  samples_.begin() + static_cast<ptrdiff_t>(std::min(speech_end_, samples_.size())),
                  int16_t{0});
    }
    const size_t end = frame + speech.size();
    if (growable_ && end > samples_.size()) samples_.resize(end, 0);
    if (frame < samples_.size()) {
        const size_t n = std::min(speech.size(), samples_.size() - frame);
        std::copy_n(speech.begin(), n, samples_.begin() + static_cast<ptrdiff_t>(frame));
    }
    speech_end_ = end;
}

void SpeechTrack::Resize(size_t frames) {
    samples_.resize(frames, 0);
    speech_end_ = std::min(speech_end_, frames);
}

}  // namespace lintora::sound

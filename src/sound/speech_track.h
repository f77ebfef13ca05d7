#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lintora::sound {

// A mono sound track holding the program's own speech, silence elsewhere.  A word placed at a
// frame starts sounding exactly there (leading near-silence of the synthesized block is
// skipped) and cuts off the word before it, as the speech engine's very-high priority does.
class SpeechTrack {
  public:
    // A track of `frames` silent frames; with `growable` it extends when speech runs past its
    // end, otherwise such speech is cut at the end.
    explicit SpeechTrack(size_t frames = 0, bool growable = true);

    void Place(size_t frame, std::span<const int16_t> speech);
    // Sets the length: cuts what lies beyond, or pads with silence.
    void Resize(size_t frames);

    size_t size() const { return samples_.size(); }
    const std::vector<int16_t>& samples() const { return samples_; }
    const int16_t* data() const { return samples_.data(); }

  private:
    std::vector<int16_t> samples_;
    bool growable_;
    size_t speech_end_ = 0;  // one past the last frame of the word placed last
};

}  // namespace lintora::sound

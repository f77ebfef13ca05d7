#pragma once

#include <cstdint>
#include <span>

namespace lintora::sound {

// Format of every speech sample block: mono, signed 16-bit, this rate.
inline constexpr int kSpeechSampleRate = 22050;

// The part of a synthesized block from its first audible sample on.  Speech engines open a
// word with near-silence; both the loudspeaker and the recordings start the word where it is
// heard, so its onset lies on the moment it is spoken.
std::span<const int16_t> SkipLeadingSilence(std::span<const int16_t> speech);

}  // namespace lintora::sound

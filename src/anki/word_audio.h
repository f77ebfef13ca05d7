#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/status.h"

namespace lintora::anki {

// One MP3 for each text, spoken in the voice named (see `lintora-cli voices`; empty: the
// default voice) at the normal speech rate, from the word's first audible sound on.  Synthesis
// runs ahead on a thread of its own while the calling thread and a helper encode, so two
// processors share the work.  An empty text gets no sound (an empty string in *mp3s).
// `progress`, when set, is called on the calling thread every word or two.
Status SpeakEachToMp3(const std::vector<std::string>& texts, const std::string& voice_name,
                      const std::function<void()>& progress, std::vector<std::string>* mp3s);

}  // namespace lintora::anki

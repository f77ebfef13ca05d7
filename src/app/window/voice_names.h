#pragma once

#include <string>

#include "speech/voice_catalog.h"

namespace lintora::app {

// The name the voice menu gives a voice: its accent and voice in Chinese, the engine after it
// ("英式英语 · 男声 (eSpeak)").  A voice without a name of its own here shows its engine's
// description in brackets after "英语语音".
std::string VoiceMenuName(const speech::VoiceInfo& voice);

}  // namespace lintora::app

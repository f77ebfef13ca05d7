#pragma once

#include <string>

#include "app/rules/app_paths.h"
#include "speech/speech_rate.h"
#include "speech/voice_catalog.h"

namespace lintora::app {

// The learner's speech choices, kept between runs in the settings file of the data folder.
struct SpeechSettings {
    std::string voice{speech::kDefaultVoiceName};
    speech::SpeechRate rate = speech::SpeechRate::kNormal;
    bool speak_definitions = false;
};

// The settings file: "lintora.ini" in the per-user data folder, shared with the other things
// the window remembers.
std::string SettingsPath(const AppPaths& paths);

// The stored choices; defaults for anything missing or unreadable.
SpeechSettings LoadSpeechSettings(const AppPaths& paths);
void SaveSpeechSettings(const AppPaths& paths, const SpeechSettings& settings);

}  // namespace lintora::app

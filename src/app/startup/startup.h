#pragma once

#include <memory>

#include "app/rules/app_paths.h"
#include "speech/speech_engine.h"
#include "speech/speech_synthesizer.h"

namespace lintora::app {

class Form1;

struct StartupOptions {
    bool show_tips = true;  // false for screenshots and measurements
};

// The program's start-up: prepares the private folders and the fonts, makes sure the word
// folder exists (after telling the learner), registers with the speech engine, loads the main
// window, opens the tips dialog unless its marker exists, and shows the main window.  Each step
// that fails is skipped and the next one runs.  `synthesizer` gives the recordings their speech
// (usually the same engine); without one they are silent.
std::unique_ptr<Form1> RunStartup(const AppPaths& paths, speech::SpeechEngine& speech,
                                  speech::SpeechSynthesizer* synthesizer = nullptr,
                                  const StartupOptions& options = {});

}  // namespace lintora::app

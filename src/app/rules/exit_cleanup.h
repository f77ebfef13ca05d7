#pragma once

#include <functional>
#include <string>

#include "wordbank/study_state.h"

namespace lintora::app {

// Scratch audio files of a recording, kept in the per-user data folder.
inline constexpr char kScratchWav[] = "zudozevav.wav";
inline constexpr char kScratchMp3[] = "zudozevav.mp3";

// The one clean-up of the exit command and of closing the main window: close the recorder
// (a recording in progress is lost), delete both scratch files, close the selection and put the
// open bank back into its closed state.  Each step that cannot be done is skipped.
void RunExitCleanup(wordbank::StudyState& state, const std::string& sys_dir,
                    const std::function<void()>& close_recorder);

}  // namespace lintora::app

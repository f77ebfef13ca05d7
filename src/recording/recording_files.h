#pragma once

#include <string>
#include <string_view>

#include "common/status.h"
#include "recording/lrc_text.h"

namespace lintora::recording {

// Puts a saved recording in place: NAME.mp3 and NAME.lrc (`name` is the chosen path without
// extension).  Both are written in full before either replaces anything, so a failure on one
// leaves both old files as they were and adds no new one.
Status WriteRecordingFiles(const std::string& name, std::string_view mp3,
                           std::string_view lrc_text, LrcEncoding lrc_encoding);

}  // namespace lintora::recording

#pragma once

#include <cstdint>
#include <string>

#include "cards/dib_section.h"
#include "common/status.h"

namespace lintora::cards::mIntelJPEGLibrary {

// The error number every encoder or save failure carries in its message.
inline constexpr int32_t kJpegErrorNumber = 26001;

// Writes the picture to a baseline JPEG file at `quality` (1..100, 100 best), reading the
// buffer's memory in place.
//
// The file appears whole or not at all: the JPEG goes to a temporary file in the same folder
// that is then renamed over `path`, so a failed write never destroys an older card.  A file
// replaced this way keeps the old file's permission bits and gets the time of its writing.
//
// Errors:
//  - an existing read-only file: the system's access error ("PATH: Permission denied"), and
//    the file is left as it was;
//  - the encoder cannot start: "Failed to initialise the IJL library: R (error 26001)";
//  - encoding or saving fails (missing folder, disk full, ...):
//    "Failed to save to JPG R (error 26001): PATH: reason", R being the system's error number
//    for file problems and -1 for the encoder's own.
Status WriteJpegFile(const cDIBSection& picture, const std::string& path, int32_t quality);

}  // namespace lintora::cards::mIntelJPEGLibrary

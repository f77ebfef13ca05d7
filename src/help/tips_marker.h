#pragma once

#include <string>

#include "common/status.h"

namespace lintora::help {

// The marker file whose existence keeps the tips dialog from opening at start-up.
inline constexpr char kTipsMarkerName[] = "wexlo.dll";

std::string TipsMarkerPath(const std::string& sys_dir);
bool TipsMarkerExists(const std::string& sys_dir);
// Creates or replaces the marker: one line with the current date and time.
Status WriteTipsMarker(const std::string& sys_dir);
// Removes the marker; a missing marker is no error.
void DeleteTipsMarker(const std::string& sys_dir);

}  // namespace lintora::help

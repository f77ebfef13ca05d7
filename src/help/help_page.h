#pragma once

#include <string>

#include "common/status.h"

namespace lintora::help {

// File name of the help document in the private temporary folder.
inline constexpr char kHelpPageName[] = "zovazovizad.html";

// The help document carried by the program (an HTML page).
std::string HelpPageBytes();

// Writes the help document to `temp_dir` (which ends with a separator) + kHelpPageName, over
// any earlier copy, and returns its path in *path.
Status WriteHelpPage(const std::string& temp_dir, std::string* path);

// The help link: writes the document again and opens it with the desktop's default viewer.
void ShowHelpPage(const std::string& temp_dir);

}  // namespace lintora::help

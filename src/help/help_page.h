#pragma once

#include <string>

class QWidget;

#include "common/status.h"

namespace lintora::help {

// File name of the help document in the private temporary folder.
inline constexpr char kHelpPageName[] = "zovazovizad.html";

// The help document carried by the program (an HTML page).
std::string HelpPageBytes();

// Writes the help document to `temp_dir` (which ends with a separator) + kHelpPageName, over
// any earlier copy, and returns its path in *path.
Status WriteHelpPage(const std::string& temp_dir, std::string* path);

// The help link: writes the document again and opens it with the desktop's default viewer;
// when no viewer can be started (no browser installed), shows it in the program's own window.
void ShowHelpPage(const std::string& temp_dir);

// The program's own help window: the help document in a text browser, one window at most.
// Returns it (for tests).
QWidget* ShowHelpWindow();

}  // namespace lintora::help

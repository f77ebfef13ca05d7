#pragma once

#include <string>

class QWidget;

namespace lintora::help {

// The title of the program's help window.
inline constexpr char kHelpWindowTitle[] = "LintoraStudy 帮助";

// The help document carried by the program (an HTML page).
std::string HelpPageBytes();

// The program's own help window: the help document in a text browser, one window at most, kept
// above `owner` and closed with it.  It never hands the page to the desktop, whose default for
// HTML may be no browser at all.  Escape closes it.  Returns it (for tests).
QWidget* ShowHelpWindow(QWidget* owner = nullptr);

}  // namespace lintora::help

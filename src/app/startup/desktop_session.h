#pragma once

#include <QString>

namespace lintora::app {

// In a Wayland session without an X server, asks Qt for its Wayland back end, unless the user
// chose a back end already (QT_QPA_PLATFORM).  Runs before the application object exists.
void ChoosePlatformForSession();

// While one lives, a display that cannot be opened ends the program with one line in Chinese
// and English and status 1, instead of Qt's abort and its advice to reinstall; Qt's notes until
// then are held back and handed on once the display is open.  Make one right before the
// application object, and end it right after.
class DisplayOpening {
  public:
    DisplayOpening();
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;
};

// The line said when the display cannot be opened: which display, or that none is set.
QString NoDisplayLine();

// Loads Qt's own Chinese translations, so that standard dialogs and buttons ("OK", "Cancel",
// the file dialogs) speak the program's language whatever the system's language is.  Returns
// false when they are not installed (the texts then stay English).
bool LoadQtTranslations();

}  // namespace lintora::app

#pragma once

namespace lintora::app {

// In a Wayland session without an X server, asks Qt for its Wayland back end, unless the user
// chose a back end already (QT_QPA_PLATFORM).  Runs before the application object exists.
void ChoosePlatformForSession();

// Loads Qt's own Chinese translations, so that standard dialogs and buttons ("OK", "Cancel",
// the file dialogs) speak the program's language whatever the system's language is.  Returns
// false when they are not installed (the texts then stay English).
bool LoadQtTranslations();

}  // namespace lintora::app

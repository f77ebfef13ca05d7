#pragma once

#include <QString>

namespace lintora::app {

class Form1;

// Clicks the bank node FOLDER/BANK of the tree as the learner would (the folder first, then the
// bank).  False when the tree has no such node.
bool ClickBankNode(Form1& form1, const QString& folder_and_bank);

// Saves the main window, menu bar included, as a picture (the format follows the file name).
// False when the picture cannot be written.
bool SaveWindowPicture(Form1& form1, const QString& file);

// The same with the menu "文件(F)" dropped down: the screen around the window, so the menu's
// own window is in the picture too.
bool SaveWindowPictureWithFileMenu(Form1& form1, const QString& file);

}  // namespace lintora::app

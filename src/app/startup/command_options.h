#pragma once

#include <QStringList>
#include <optional>

namespace lintora::app {

// The program takes no arguments in normal use; these options serve checks by eye and
// measurements only.
struct CommandOptions {
    QString screenshot_file;    // --screenshot FILE: save the main window as a picture and end
    QString bank;               // --bank FOLDER/BANK: the bank opened for the screenshot
    bool file_menu = false;     // --file-menu: the screenshot shows the menu "文件(F)" open
    bool startup_time = false;  // --startup-time: print the milliseconds to the shown window
    QString program_dir;        // --program-dir DIR: the folder whose "word" folder is read,
                                // instead of the executable's (measurements on made-up banks)
    QString bench_open;         // --bench-open FOLDER/BANK: print the milliseconds a tree click
                                // takes to open that bank, then end
    QString play;               // --play FOLDER/BANK: open that bank and press play, then run
                                // as usual (processor use while playing)
    int quit_after_s = 0;       // --quit-after SECONDS: leave through the exit command then
    bool check_display = false; // --check-display: end at once; status 0 when the display
                                // could be opened (start scripts ask before starting)
};

// True when the arguments ask for the usage (--help or -h): it is printed without opening the
// display, so it works anywhere.
bool AsksForHelp(int argc, const char* const* argv);

// The usage text, in Chinese and English, ending with a newline.
QString UsageText();

// Nothing for an unknown option or a missing value; *error then says which.
std::optional<CommandOptions> ParseCommandOptions(const QStringList& arguments, QString* error);

}  // namespace lintora::app

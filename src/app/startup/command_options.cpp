/*
 * Reads the command line in two stages. AsksForHelp scans the raw argv before any Qt object
 * exists, so the usage from UsageText can be printed without a display. ParseCommandOptions reads
 * the QApplication arguments into a CommandOptions afterwards. It stops at the first unknown
 * option or missing value, reports it through *error and returns nothing.
 */
#include "app/startup/command_options.h"

#include <cstring>

namespace lintora::app {

bool AsksForHelp(int argc, const char* const* argv) {
    // Starts at 1 to skip the program name; a help flag anywhere counts, so "lintora --play a/b
    // -h" still prints the usage.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    }
    return false;
}

QString UsageText() {
    return QStringLiteral(
        "用法：lintora [选项]\n"
        "打开背单词窗口；平时不需要任何选项。命令行工具是 lintora-cli（man lintora-cli）。\n"
        "Usage: lintora [OPTION]...\n"
        "Opens the LintoraStudy window; a learner needs no option.  The command-line tool is\n"
        "lintora-cli (man lintora-cli).\n"
        "\n"
        "  --program-dir DIR         read and mark the banks in DIR/word\n"
        "For checks and measurements:\n"
        "  --screenshot FILE [--bank FOLDER/BANK] [--file-menu]\n"
        "                            save the window as a picture, then end\n"
        "  --play FOLDER/BANK [--quit-after SECONDS]\n"
        "                            open a bank and press play\n"
        "  --startup-time            print the milliseconds until the window is shown\n"
        "  --bench-open FOLDER/BANK  print the milliseconds a bank takes to open\n"
        "  --check-display           end at once: status 0 when the display can be opened\n"
        "  -h, --help                print this text\n");
}

std::optional<CommandOptions> ParseCommandOptions(const QStringList& arguments, QString* error) {
    CommandOptions options;
    // Index 0 is the program name and is skipped.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        // Takes the next argument as the value and advances i past it, so that value is not read
        // again as an option. For ["lintora", "--bank", "a/b"], i=1 sets bank to "a/b", i becomes
        // 2, and the loop ends.
        auto value = [&](QString* target) {
            // The option was the last argument, so it has no value.
            if (i + 1 >= arguments.size()) {
                *error = option + " needs a value";
                return false;
            }
            *target = arguments[++i];
            return true;
        };
        // A repeated option keeps its last value.
        if (option == "--screenshot") {
            if (!value(&options.screenshot_file)) return std::nullopt;
        } else if (option == "--bank") {
            if (!value(&options.bank)) return std::nullopt;
        } else if (option == "--program-dir") {
            if (!value(&options.program_dir)) return std::nullopt;
        } else if (option == "--bench-open") {
            if (!value(&options.bench_open)) return std::nullopt;
        } else if (option == "--play") {
            if (!value(&options.play)) return std::nullopt;
        } else if (option == "--quit-after") {
            QString seconds;
            if (!value(&seconds)) return std::nullopt;
            bool ok = false;
            // toInt fails on text such as "abc" or "1.5"; "10" gives 10, while "0" and "-5" parse
            // but are rejected below.
            options.quit_after_s = seconds.toInt(&ok);
            if (!ok || options.quit_after_s <= 0) {
                *error = "--quit-after needs a positive number of seconds";
                return std::nullopt;
            }
        } else if (option == "--file-menu") {
            options.file_menu = true;
        } else if (option == "--check-display") {
            options.check_display = true;
        } else if (option == "--startup-time") {
            options.startup_time = true;
        } else {
            *error = "unknown option '" + option + "' (lintora --help lists the options)";
            return std::nullopt;
        }
    }
    // Options are not checked against each other: --file-menu without --screenshot, for example,
    // is accepted.
    return options;
}

}  // namespace lintora::app

#include "app/startup/command_options.h"

namespace lintora::app {

std::optional<CommandOptions> ParseCommandOptions(const QStringList& arguments, QString* error) {
    CommandOptions options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        auto value = [&](QString* target) {
            if (i + 1 >= arguments.size()) {
                *error = option + " needs a value";
                return false;
            }
            *target = arguments[++i];
            return true;
        };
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
            *error = "unknown option '" + option + "'";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace lintora::app

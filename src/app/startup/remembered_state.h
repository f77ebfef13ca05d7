#pragma once

#include <QPoint>
#include <optional>
#include <string>

#include "app/rules/app_paths.h"

namespace lintora::app {

// What the window remembers between runs, kept in the settings file of the private data folder
// beside the speech choices.
struct RememberedState {
    std::string folder;  // the last open bank's folder and bank, as the names' bytes; empty when
    std::string bank;    // none was open
    std::string range_start;  // the range boxes
    std::string range_end;
    bool new_words_only = false;     // "仅显示生词"
    std::string speed;               // the speed box's text
    std::optional<QPoint> position;  // the window's top-left corner
};

// Nothing (an empty state) when there is no settings file or it cannot be read.
RememberedState LoadRememberedState(const AppPaths& paths);

// Writes the state; only into an existing data folder, which start-up makes private.
void SaveRememberedState(const AppPaths& paths, const RememberedState& state);

}  // namespace lintora::app

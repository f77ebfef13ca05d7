#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace lintora::cli {

// The plug-ins of lintora-cli, in the order they are tried for a command the tool does not
// have itself: the lighter first.
inline constexpr const char* kPlugins[] = {"lintora-cli-lists.so", "lintora-cli-review.so",
                                           "lintora-cli-media.so", "lintora-cli-practice.so"};

// The name of a plug-in's entry point: a C function that returns the plug-in's commands.
inline constexpr char kPluginEntryPoint[] = "LintoraCliCommands";
using PluginEntryFunction = const std::vector<Command>* (*)();

// The commands of the plug-in `file` (one of kPlugins), loaded on the first call; empty when
// it cannot be loaded, with the reason in *error.
const std::vector<Command>& PluginCommands(const std::string& file, std::string* error);

}  // namespace lintora::cli

/*
 * Keeps the shared command list; Fail prints a prefixed error and returns 1.
 */
#include <iostream>

#include "cli/command.h"

namespace lintora::cli {

std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}

int Fail(const std::string& message) {
    std::cerr << "lintora-cli: " << message << '\n';
    return 1;
}

}  // namespace lintora::cli

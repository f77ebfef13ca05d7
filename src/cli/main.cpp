#include <algorithm>
#include <cstdio>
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

namespace {

void PrintUsage(std::ostream& out) {
    auto commands = Commands();
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    out << "usage: lintora-cli COMMAND [ARGS]\n\ncommands:\n";
    for (const auto& c : commands) {
        out << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
    }
}

}  // namespace
}  // namespace lintora::cli

int main(int argc, char** argv) {
    using namespace lintora::cli;
    if (argc < 2) {
        PrintUsage(std::cerr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") {
        PrintUsage(std::cout);
        return 0;
    }
    for (const auto& c : Commands()) {
        if (c.name == name) return c.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    return Fail("unknown command '" + name + "' (try 'lintora-cli help')");
}

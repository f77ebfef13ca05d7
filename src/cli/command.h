#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lintora::cli {

// One sub-command of lintora-cli.  Each command lives in its own cmd_*.cpp file and registers
// itself with a static CommandRegistration, so adding a command touches no shared file.
struct Command {
    std::string name;
    std::string usage;    // arguments after the name, for the help text
    std::string summary;  // one line
    // Returns the process exit status; prints its own one-line error to stderr.
    std::function<int(const std::vector<std::string>& args)> run;
};

std::vector<Command>& Commands();

struct CommandRegistration {
    explicit CommandRegistration(Command command) { Commands().push_back(std::move(command)); }
};

// Prints "lintora-cli: <message>" on stderr and returns the failure exit status.
int Fail(const std::string& message);

}  // namespace lintora::cli

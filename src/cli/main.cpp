#include <algorithm>
#include <cstdio>
#include <iostream>

#include "cli/command.h"
#include "cli/plugins.h"
#include "common/program_location.h"
#include "common/word_folder.h"

namespace lintora::cli {
namespace {

void PrintUsage(std::ostream& out) {
    auto commands = Commands();
    for (const char* plugin : kPlugins) {
        std::string ignored;
        const auto& more = PluginCommands(plugin, &ignored);
        commands.insert(commands.end(), more.begin(), more.end());
    }
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    out << "usage: lintora-cli COMMAND [ARGS]\n\ncommands:\n";
    for (const auto& c : commands) {
        out << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
    }
}

// The learner's own word folder receives the bundled banks as at the window's start, so that a
// path into it works before the window has ever been started.
void FillLearnersWordFolder() {
    const std::string program_dir = ProgramDir();
    const WordFolderChoice choice = ChooseWordFolder({{}, program_dir, UserDataDir()});
    if (choice.kind != WordFolderKind::kPerUser) return;
    const Status status = FillWordFolder(choice.path, BundledWordFolder(program_dir));
    if (!status.ok()) std::cerr << "lintora-cli: warning: " << status.message() << '\n';
}

// "usage: lintora-cli NAME ARGS" and the command's summary.
int PrintCommandUsage(const Command& c) {
    std::cout << "usage: lintora-cli " << c.name << ' ' << c.usage << "\n\n" << c.summary
              << '\n';
    return 0;
}

bool AsksForHelp(const std::vector<std::string>& args) {
    return std::find_if(args.begin(), args.end(), [](const std::string& a) {
               return a == "--help" || a == "-h";
           }) != args.end();
}

// Runs a command: its usage when asked; an empty argument (a path left empty by a script) is
// refused before any file is looked for.
int RunCommand(const Command& c, const std::vector<std::string>& args) {
    if (AsksForHelp(args)) return PrintCommandUsage(c);
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].empty()) {
            return Fail(c.name + ": argument " + std::to_string(i + 1) +
                        " is empty; give a file name or a value");
        }
    }
    return c.run(args);
}

const Command* FindCommand(const std::vector<Command>& commands, const std::string& name) {
    for (const auto& c : commands) {
        if (c.name == name) return &c;
    }
    return nullptr;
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
    FillLearnersWordFolder();
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (const Command* c = FindCommand(Commands(), name)) return RunCommand(*c, args);
    // Only a command the tool does not have itself loads a plug-in.
    std::string errors;
    for (const char* plugin : kPlugins) {
        std::string error;
        if (const Command* c = FindCommand(PluginCommands(plugin, &error), name)) {
            return RunCommand(*c, args);
        }
        if (!error.empty()) errors += "; " + error;
    }
    if (!errors.empty()) {
        return Fail("unknown command '" + name + "' (some commands are missing" + errors + ")");
    }
    return Fail("unknown command '" + name + "' (try 'lintora-cli help')");
}

// lintora-cli banks [WORD_FOLDER]: the bank tree as the window shows it, one node a line: each
// folder, then its banks indented.  The default word folder is the one beside the program.

#include <filesystem>
#include <iostream>

#include "cli/command.h"
#include "common/program_location.h"
#include "wordbank/bank_tree.h"

namespace lintora::cli {
namespace {

std::string DefaultWordFolder() {
    const std::string dir = ProgramDir();
    return dir.empty() ? "word" : dir + "/word";
}

int Banks(const std::vector<std::string>& args) {
    if (args.size() > 1) return Fail("usage: banks [WORD_FOLDER]");
    const std::string folder = args.empty() ? DefaultWordFolder() : args[0];
    if (!std::filesystem::is_directory(folder)) return Fail(folder + ": no such word folder");
    std::string out;
    for (const auto& node : wordbank::ListBankTree(folder)) {
        out += node.name + '\n';
        for (const auto& bank : node.banks) out += "    " + bank + '\n';
    }
    std::cout << out;
    return 0;
}

const CommandRegistration kBanks({"banks", "[WORD_FOLDER]",
                                  "list the bank tree: folders and the banks in each", Banks});

}  // namespace
}  // namespace lintora::cli

// lintora-cli banks [WORD_FOLDER]: the bank tree as the window shows it, one node a line: each
// folder, then its banks indented.  The default word folder is the one the window reads: a
// portable copy's folder beside the program, else the learner's own (filled at the tool's start
// as at the window's).  When the learner's folder cannot be made, the bundled banks are listed.

#include <filesystem>
#include <iostream>

#include "cli/command.h"
#include "common/program_location.h"
#include "common/word_folder.h"
#include "wordbank/bank_tree.h"

namespace lintora::cli {
namespace {

std::string DefaultWordFolder() {
    const std::string program_dir = ProgramDir();
    const WordFolderChoice choice = ChooseWordFolder({{}, program_dir, UserDataDir()});
    if (choice.kind == WordFolderKind::kPerUser && !std::filesystem::is_directory(choice.path)) {
        return BundledWordFolder(program_dir);
    }
    return choice.kind == WordFolderKind::kNone ? "word" : choice.path;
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

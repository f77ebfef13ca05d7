#include "cli/plugins.h"

#include <map>

#include "common/program_location.h"
#include "common/shared_library.h"

namespace lintora::cli {

const std::vector<Command>& PluginCommands(const std::string& file, std::string* error) {
    struct Loaded {
        const std::vector<Command>* commands = nullptr;
        std::string error;
    };
    static std::map<std::string, Loaded> loaded;
    static const std::vector<Command> kNone;
    auto [it, first] = loaded.try_emplace(file);
    if (first) {
        // The plug-ins sit in the same place relative to the tool in the build tree and in an
        // install: <program folder>/../lib/lintora.
        const std::string path = ProgramDir() + "/../" LINTORA_PLUGIN_DIR "/" + file;
        void* entry = LoadSharedLibrarySymbol(path, kPluginEntryPoint, &it->second.error);
        if (entry) it->second.commands = reinterpret_cast<PluginEntryFunction>(entry)();
    }
    if (it->second.commands) return *it->second.commands;
    if (error) *error = it->second.error;
    return kNone;
}

}  // namespace lintora::cli

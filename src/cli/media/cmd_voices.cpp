// lintora-cli voices: the voices `record --voice` takes, one a line: name, tab, description.
// Voices whose data is not installed are left out.

#include <iostream>

#include "cli/command.h"
#include "speech/voice_catalog.h"

namespace lintora::cli {
namespace {

int Voices(const std::vector<std::string>& args) {
    if (!args.empty()) return Fail("usage: voices");
    std::string out;
    for (const speech::VoiceInfo* voice : speech::AvailableVoices()) {
        out += std::string(voice->name) + '\t' + std::string(voice->description) + '\n';
    }
    std::cout << out;
    return 0;
}

const CommandRegistration kVoices({"voices", "",
                                   "list the installed voices: name, tab, description", Voices});

}  // namespace
}  // namespace lintora::cli

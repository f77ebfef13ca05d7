// lintora-cli say [--voice NAME] [--definition] [--pinyin] TEXT: speaks TEXT through the sound
// server as the window speaks a word (or, with --definition, a definition in Mandarin); with
// --pinyin prints what would be said instead, as pinyin with tone numbers.

#include <chrono>
#include <cstdio>
#include <thread>

#include "cli/command.h"
#include "cli/selection_options.h"
#include "sound/sound_output.h"
#include "speech/definition_speech.h"
#include "speech/desktop_speech_engine.h"
#include "speech/speech_synthesizer.h"

namespace lintora::cli {
namespace {

// The sound server holds the whole utterance; the stream must stay until it has played out.
constexpr std::chrono::milliseconds kPlayOutMargin{300};

Status Say(const std::vector<std::string>& args) {
    std::vector<std::string> own = args;
    std::optional<std::string> voice;
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "--voice", &voice));
    const bool definition = TakeFlag(&own, "--definition");
    const bool pinyin = TakeFlag(&own, "--pinyin");
    if (own.size() != 1 || own[0].empty()) {
        return Status::InvalidArgument("usage: say [--voice NAME] [--definition] [--pinyin] TEXT");
    }
    const std::string& text = own[0];
    if (pinyin) {
        // A word is read as it is written; only definitions are turned into syllables.
        std::printf("%s\n", (definition ? speech::DefinitionReading(text) : text).c_str());
        return Status::Ok();
    }
    speech::DesktopSpeechEngine engine;
    if (voice && !engine.SetVoice(*voice)) {
        return Status::InvalidArgument("--voice: '" + *voice +
                                       "' is not an installed voice (see lintora-cli voices)");
    }
    const std::vector<int16_t> samples =
        definition ? engine.SynthesizeDefinition(text) : engine.Synthesize(text);
    if (samples.empty()) {
        return Status::NotSupported("no speech for this text: is espeak-ng's voice data installed?");
    }
    sound::SoundOutput output;
    if (!output.Play(samples)) {
        return Status::IOError("no sound server took the speech; nothing was heard");
    }
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(samples.size()) *
                                                          1'000'000 / speech::kSpeechSampleRate) +
                                kPlayOutMargin);
    return Status::Ok();
}

const CommandRegistration kSay(
    {"say", "[--voice NAME] [--definition] [--pinyin] TEXT",
     "speak TEXT as a word (or, with --definition, as a Chinese definition in Mandarin) through "
     "the sound server; --pinyin: print what would be said, as pinyin with tone numbers",
     [](const std::vector<std::string>& args) {
         const Status s = Say(args);
         return s.ok() ? 0 : Fail(s.ToString());
     }});

}  // namespace
}  // namespace lintora::cli

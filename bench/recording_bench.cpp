// Instant rendering of a 100-word recording at pace 2 (400 s of sound), once with each voice:
// the program's own synthesis, resampling, encoding and tagging against the same job done by
// the espeak-ng, sox and lame command-line programs in one shell script, measured in the same
// run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "speech/desktop_speech_engine.h"
#include "speech/voice_catalog.h"
#include "recording/instant_render.h"

namespace {

// The length of one step. Each word is padded to two steps, 4 s, so 100 words make the 400 s of
// sound.
constexpr int kIntervalMs = 2000;

// One hundred words, built once and shared by both benchmarks.
const std::vector<std::string>& HundredWords() {
    static const std::vector<std::string> words = {
        "apple",      "banana",      "cherry",    "dolphin",    "elephant",   "forest",
        "garden",     "harbor",      "island",    "journey",    "kitchen",    "library",
        "mountain",   "notebook",    "orange",    "pencil",     "question",   "river",
        "station",    "teacher",     "umbrella",  "village",    "window",     "yellow",
        "zebra",      "airport",     "bicycle",   "camera",     "doctor",     "evening",
        "family",     "guitar",      "holiday",   "internet",   "jacket",     "kangaroo",
        "language",   "market",      "number",    "ocean",      "picture",    "quiet",
        "restaurant", "summer",      "telephone", "universe",   "vacation",   "weather",
        "exercise",   "yesterday",   "answer",    "bridge",     "country",    "dinner",
        "energy",     "flower",      "grammar",   "history",    "important",  "juice",
        "knowledge",  "lesson",      "medicine",  "neighbor",   "office",     "problem",
        "quality",    "science",     "student",   "travel",     "understand", "vegetable",
        "wonderful",  "exam",        "young",     "zero",       "beautiful",  "chocolate",
        "different",  "environment", "favorite",  "government", "hospital",   "interest",
        "kilometer",  "listen",      "morning",   "newspaper",  "opinion",    "potato",
        "remember",   "sentence",    "tomorrow",  "usually",    "visit",      "water",
        "exciting",   "yogurt",      "zoo",       "birthday"};
    return words;
}

// Each word is paired with the same placeholder definition.
std::vector<lintora::recording::RecordingWord> RecordingWords() {
    std::vector<lintora::recording::RecordingWord> words;
    for (const std::string& w : HundredWords()) words.push_back({w, "n. 释义"});
    return words;
}

// A per-process folder under the temporary directory, emptied and recreated so every run starts
// from nothing.
std::filesystem::path ScratchFolder(const char* name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The argument is the voice's place in the catalogue.
void BM_InstantRender100Words(benchmark::State& state) {
    // The argument indexes `AllVoices()`, and the `Apply` below registers one run per catalogue
    // entry, from 0 to size − 1.
    const lintora::speech::VoiceInfo& voice =
        lintora::speech::AllVoices()[static_cast<size_t>(state.range(0))];
    // The voice name labels each result line, so runs can be told apart.
    state.SetLabel(std::string(voice.name));
    lintora::speech::DesktopSpeechEngine speech;
    // A voice the engine cannot select is skipped rather than measured.
    if (!speech.SetVoice(voice.name)) {
        state.SkipWithError("voice not installed");
        return;
    }
    speech.SetSpeed(lintora::speech::kStartSpeed);
    lintora::recording::RenderOptions options;
    options.bank = "bench";
    const auto words = RecordingWords();
    const std::filesystem::path dir = ScratchFolder("lintora-render");
    for (auto _ : state) {
        // The render writes its output under `dir / "lesson"`, replacing it on each iteration.
        const lintora::Status status = lintora::recording::InstantRender(
            words, kIntervalMs, &speech, (dir / "lesson").string(), options);
        if (!status.ok()) state.SkipWithError(status.ToString().c_str());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InstantRender100Words)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (size_t i = 0; i < lintora::speech::AllVoices().size(); ++i) {
            b->Arg(static_cast<int64_t>(i));
        }
    })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The same job with the command-line programs: one WAV per word, each padded to its two steps,
// joined, and encoded with "lame -h".
void BM_CommandLineTools100Words(benchmark::State& state) {
    // Checks that all three programs can be found before the script is written.
    if (std::system("command -v espeak-ng sox lame >/dev/null") != 0) {
        state.SkipWithError("espeak-ng, sox or lame is not installed");
        return;
    }
    const std::filesystem::path dir = ScratchFolder("lintora-cli-tools");
    std::string word_list;
    // Space-separated and unquoted in the script's `for` loop, so each word becomes one loop item.
    for (const std::string& w : HundredWords()) word_list += w + " ";
    // For a 2000 ms interval this is "4.000000", the two-step length in seconds.
    const std::string pad = std::to_string(2 * kIntervalMs / 1000.0);
    const std::filesystem::path script = dir / "render.sh";
    {
        std::ofstream out(script);
        // Per word: espeak-ng writes a WAV at 120 words per minute, then sox pads it with silence
        // and trims it to exactly the pad length. The `%03d` names (s001 … s100) make the `s*.wav`
        // glob sort in word order before joining. `set -e` stops at the first failing step, so
        // `system` returns nonzero.
        out << "set -e\ncd '" << dir.string() << "'\ni=0\nfor w in " << word_list << "; do\n"
            << "  i=$((i+1))\n"
            << "  espeak-ng -v en -s 120 -w w$i.wav \"$w\"\n"
            << "  sox w$i.wav s$(printf %03d $i).wav pad 0 " << pad << " trim 0 " << pad << "\n"
            << "done\nsox s*.wav all.wav\nlame --quiet -h -b 64 all.wav lesson.mp3\n";
    }
    // Output is discarded so terminal printing is not part of the time.
    const std::string command = "sh '" + script.string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the command-line script failed");
        }
    }
    std::filesystem::remove_all(dir);
}
// One iteration, matching the single instant render it is compared against.
BENCHMARK(BM_CommandLineTools100Words)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

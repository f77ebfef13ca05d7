#pragma once

#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "speech/speech_synthesizer.h"
#include "sound/millisecond_clock.h"
#include "sound/wav_writer.h"
#include "support/fake_study_view.h"
#include "wordbank/study_view.h"
#include "wordbank/word_table.h"

namespace lintora::recording::testing {

// Time that moves only when the test says so.
struct ManualClock {
    int64_t now_ms = 1'000'000;
    sound::MillisecondClock Function() {
        return [this] { return now_ms; };
    }
};

// The main window's controls as plain values.  Setting Text1 or Text2 counts as a range edit,
// as the window's change rule makes it.
class FakeView : public ::lintora::testing::FakeStudyView {
  public:
    explicit FakeView(bool* range_changed = nullptr) {
        if (range_changed == nullptr) return;
        on_caption = [range_changed](wordbank::Control control) {
            if (control == wordbank::Control::Text1 || control == wordbank::Control::Text2) {
                *range_changed = true;
            }
        };
    }
};

// Speech that is easy to find in a decoded signal: a steady tone burst per word, a different
// pitch for each word, 0.4 s long.  It stands in for the voice where the test measures
// placement rather than the voice itself.
class ToneSynthesizer : public speech::SpeechSynthesizer {
  public:
    static constexpr double kSeconds = 0.4;
    std::vector<int16_t> Synthesize(std::string_view text) override {
        if (text.empty()) return {};
        const double pitch = 300.0 + 20.0 * static_cast<double>(text.size());
        const size_t n = static_cast<size_t>(kSeconds * sound::kSpeechSampleRate);
        std::vector<int16_t> samples(n);
        for (size_t i = 0; i < n; ++i) {
            samples[i] =
                static_cast<int16_t>(12000.0 * std::sin(2 * M_PI * pitch * static_cast<double>(i) /
                                                        sound::kSpeechSampleRate));
        }
        ++calls;
        return samples;
    }
    // A definition: a low tone longer than a step at the paces the tests use, as "n. 苹果" is
    // at pace 1.0; where it stops shows whether anything cut it.
    std::vector<int16_t> SynthesizeDefinition(std::string_view text) override {
        if (text.empty()) return {};
        const size_t n = static_cast<size_t>(kDefinitionSeconds * sound::kSpeechSampleRate);
        std::vector<int16_t> samples(n);
        for (size_t i = 0; i < n; ++i) {
            samples[i] =
                static_cast<int16_t>(8000.0 * std::sin(2 * M_PI * 180.0 * static_cast<double>(i) /
                                                       sound::kSpeechSampleRate));
        }
        return samples;
    }
    static constexpr double kDefinitionSeconds = 2.5;
    static constexpr int64_t kDefinitionMs = 2500;
    std::atomic<int> calls = 0;  // renders synthesize on several threads
};

// Runs a shell command; its exit status, and its standard output in *out.
inline int RunCommand(const std::string& command, std::string* out = nullptr) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    const int status = pclose(pipe);
    if (out != nullptr) *out = text;
    return status;
}

inline bool HaveTool(const std::string& name) {
    return RunCommand("command -v " + name + " >/dev/null 2>&1") == 0;
}

// The frames of an MP3 file: what follows its ID3v2 tag, if it has one.
inline std::string AudioFrames(const std::string& mp3) {
    if (mp3.size() < 10 || mp3.compare(0, 3, "ID3") != 0) return mp3;
    size_t size = 10;
    for (int i = 6; i < 10; ++i) size += static_cast<size_t>(mp3[i] & 0x7F) << (7 * (9 - i));
    if ((mp3[5] & 0x10) != 0) size += 10;  // footer
    return mp3.substr(std::min(size, mp3.size()));
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Decodes an MP3 with mpg123 (an independent decoder) into samples.
inline bool DecodeMp3(const std::string& mp3, const std::string& scratch_wav, sound::WavAudio* audio) {
    if (RunCommand("mpg123 -q -w '" + scratch_wav + "' '" + mp3 + "' 2>/dev/null") != 0) {
        return false;
    }
    return sound::ReadWavFile(scratch_wav, audio).ok();
}

// Root mean square level of samples [from, to).
inline double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    to = std::min(to, s.size());
    if (from >= to) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// The first sample at or after `from` where a 5 ms window turns loud; npos when none.
inline size_t SoundOnset(const std::vector<int16_t>& s, size_t from, size_t to,
                         double level = 1000) {
    const size_t window = sound::kSpeechSampleRate / 200;
    for (size_t i = from; i + window <= std::min(to, s.size()); i += window / 2) {
        if (Rms(s, i, i + window) > level) return i;
    }
    return std::string::npos;
}

inline std::vector<wordbank::Word> SampleWords(int count) {
    static const char* kWords[] = {"apple",  "banana", "cherry", "dolphin", "elephant",
                                   "forest", "garden", "harbor", "island",  "journey"};
    static const char* kDefinitions[] = {"n. 苹果", "n. 香蕉", "n. 樱桃", "n. 海豚", "n. 大象",
                                         "n. 森林", "n. 花园", "n. 港口", "n. 岛",   "n. 旅行"};
    std::vector<wordbank::Word> words;
    for (int i = 0; i < count; ++i) {
        wordbank::Word w;
        w.serial = i + 1;
        w.word = count <= 10 ? kWords[i % 10] : std::string(kWords[i % 10]) + std::to_string(i);
        w.phonetic = i % 3 == 2 ? "" : "'aepl";
        w.definition = kDefinitions[i % 10];
        w.flag = i % 2 == 0 ? "1" : "0";
        words.push_back(w);
    }
    return words;
}

}  // namespace lintora::recording::testing

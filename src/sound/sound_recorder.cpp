/*
 * Parses the recorder's command strings into Open, Record, Stop, Save and Close on one
 * SoundRecorder. The capture is a SpeechTrack into which Speak places speech at the frame matching
 * its start time. captured_ holds the frames up to the last stop, and while recording FrameAt adds
 * the frames since segment_start_ms_, so successive record and stop segments join end to end. The
 * free functions send the program's fixed command sequences and remove the scratch files around
 * them.
 */
#include "sound/sound_recorder.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "common/file_attributes.h"
#include "sound/wav_writer.h"

namespace lintora::sound {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               // The lambda takes unsigned char so bytes above 127 reach std::tolower as valid
               // values.
               return std::tolower(x) == std::tolower(y);
           });
}

// Splits off the next token; `rest` keeps what follows it, leading blanks removed.
std::string_view NextToken(std::string_view& rest) {
    size_t start = 0;
    while (start < rest.size() && IsBlank(rest[start])) ++start;
    size_t end = start;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    const std::string_view token = rest.substr(start, end - start);
    // For "  stop   MyWav2   " the token is "stop" and rest becomes "MyWav2   ".
    rest.remove_prefix(end);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    return token;
}

std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    // An empty token only comes once `text` is used up, because leading blanks are skipped first.
    for (std::string_view t = NextToken(text); !t.empty(); t = NextToken(text)) {
        tokens.push_back(t);
    }
    return tokens;
}

std::string_view TrimTrailingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string InFolder(const std::string& folder, std::string_view name) {
    return folder + "/" + std::string(name);
}

}  // namespace

std::string RecorderSaveCommand(std::string_view path) {
    return std::string(kRecorderSavePrefix) + std::string(path);
}

std::string ScratchWavPath(const std::string& sys_dir) {
    return InFolder(sys_dir, kScratchWavName);
}
std::string ScratchMp3Path(const std::string& sys_dir) {
    return InFolder(sys_dir, kScratchMp3Name);
}

SoundRecorder::SoundRecorder(MillisecondClock clock, int sample_rate)
    : clock_(std::move(clock)), sample_rate_(sample_rate) {}

void SoundRecorder::Send(std::string_view command) {
    std::string_view rest = command;
    const std::string_view verb = NextToken(rest);
    // Save is handled before Tokens splits the rest, since its path may contain blanks.
    if (SameWord(verb, "save")) {
        // The path is everything after the alias, blanks inside it included.
        const std::string_view alias = NextToken(rest);
        // For "save   MyWav2     /tmp/a b.wav  " the alias is "MyWav2" and the path saved is
        // "/tmp/a b.wav".
        if (IsAlias(alias)) Save(TrimTrailingBlanks(rest));
        return;
    }
    // Exact counts reject extra tokens; the trailing blanks of kRecorderStop yield no token.
    const std::vector<std::string_view> args = Tokens(rest);
    if (SameWord(verb, "close") && args.size() == 1) {
        // "close all" acts even when nothing is open, while a named close needs the open alias.
        if (SameWord(args[0], "all") || IsAlias(args[0])) Close();
    } else if (SameWord(verb, "open") && args.size() == 5 && SameWord(args[0], "new") &&
               SameWord(args[1], "type") && SameWord(args[2], "WAVEAudio") &&
               SameWord(args[3], "alias")) {
        Open(args[4]);
    } else if (SameWord(verb, "record") && args.size() == 1 && IsAlias(args[0])) {
        Record();
    } else if (SameWord(verb, "stop") && args.size() == 1 && IsAlias(args[0])) {
        Stop();
    }
}

bool SoundRecorder::IsAlias(std::string_view token) const {
    // Requiring open_ means no command acts on an alias after Close.
    return open_ && SameWord(token, alias_);
}

void SoundRecorder::Open(std::string_view alias) {
    if (open_) return;  // the alias is taken
    open_ = true;
    recording_ = false;
    alias_ = std::string(alias);
    track_ = SpeechTrack();
    captured_ = 0;
    // Only a successful open counts, so generation() changes once per new capture.
    ++generation_;
}

void SoundRecorder::Close() {
    open_ = false;
    recording_ = false;
    alias_.clear();
    track_ = SpeechTrack();
    captured_ = 0;
}

void SoundRecorder::Record() {
    // A second record is ignored so the running segment keeps its start.
    if (recording_) return;
    recording_ = true;
    segment_start_ms_ = clock_();
}

void SoundRecorder::Stop() {
    if (!recording_) return;
    // FrameAt still sees the old captured_, so the new total is the old frames plus this
    // segment's.
    captured_ = FrameAt(clock_());
    recording_ = false;
    // Speech that would still sound after the stop is not part of the capture.
    track_.Resize(captured_);
}

void SoundRecorder::Save(std::string_view path) {
    if (path.empty()) return;
    const size_t frames = captured_frames();
    if (frames == 0) return;
    std::vector<int16_t> samples(
        track_.samples().begin(),
        track_.samples().begin() + static_cast<ptrdiff_t>(std::min(frames, track_.size())));
    // Speech that ended before the stop leaves the track short; zeros pad it to the captured
    // length.
    samples.resize(frames, 0);
    (void)WriteWavFile(std::string(path), samples, sample_rate_);
}

size_t SoundRecorder::FrameAt(int64_t ms) const {
    const int64_t since = std::max<int64_t>(0, ms - segment_start_ms_);
    // At 22050 Hz with captured_ 0 and 1500 ms since the start: 1500 * 22050 / 1000 = 33075
    // frames. A moment before the start is clamped to the segment's first frame.
    return captured_ + static_cast<size_t>(since * sample_rate_ / 1000);
}

size_t SoundRecorder::captured_frames() const {
    return recording_ ? FrameAt(clock_()) : captured_;
}

void SoundRecorder::Speak(std::span<const int16_t> speech) {
    Speak(speech, clock_());
}

void SoundRecorder::Speak(std::span<const int16_t> speech, int64_t started_ms) {
    if (!recording_) return;
    // Speech that began before the segment started is placed at the segment's first frame.
    track_.Place(FrameAt(started_ms), speech);
}

void SoundRecorder::SpeakAtFrame(std::span<const int16_t> speech, size_t frame) {
    if (!recording_) return;
    track_.Place(frame, speech);
}

void StartRecorder(SoundRecorder& recorder, const std::string& sys_dir) {
    // Closing first lets the open below succeed even when an earlier capture was left open.
    recorder.Send(kRecorderCloseAll);
    (void)RemoveFileIfPresent(ScratchWavPath(sys_dir));
    (void)RemoveFileIfPresent(ScratchMp3Path(sys_dir));
    recorder.Send(kRecorderOpen);
    recorder.Send(kRecorderRecord);
}

void StopRecorder(SoundRecorder& recorder, const std::string& sys_dir) {
    recorder.Send(kRecorderStop);
    // Save must come before close all, which clears the track and captured_.
    recorder.Send(RecorderSaveCommand(ScratchWavPath(sys_dir)));
    recorder.Send(kRecorderCloseAll);
}

void DiscardRecording(SoundRecorder& recorder, const std::string& sys_dir) {
    // Close drops the capture without saving it.
    recorder.Send(kRecorderCloseAll);
    (void)RemoveFileIfPresent(ScratchWavPath(sys_dir));
    (void)RemoveFileIfPresent(ScratchMp3Path(sys_dir));
}

}  // namespace lintora::sound

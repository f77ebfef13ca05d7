#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sound/millisecond_clock.h"
#include "sound/speech_track.h"

namespace lintora::sound {

// The command strings, exactly as the program sends them (runs of blanks included).
inline constexpr std::string_view kRecorderCloseAll = "close   all";
inline constexpr std::string_view kRecorderOpen =
    "open   new     type   WAVEAudio   alias   MyWav2";
inline constexpr std::string_view kRecorderRecord = "record   MyWav2";
inline constexpr std::string_view kRecorderStop = "stop   MyWav2   ";
inline constexpr std::string_view kRecorderSavePrefix = "save   MyWav2     ";
// "save   MyWav2     " followed directly by the path.
std::string RecorderSaveCommand(std::string_view path);

// Scratch files in the per-user data folder (gSysDir).
inline constexpr std::string_view kScratchWavName = "zudozevav.wav";
inline constexpr std::string_view kScratchMp3Name = "zudozevav.mp3";
std::string ScratchWavPath(const std::string& sys_dir);
std::string ScratchMp3Path(const std::string& sys_dir);

// The sound recorder, driven by command strings.  It records the program's own speech output:
// every block handed to Speak while capturing is mixed in at the moment it is spoken, silence
// elsewhere, so a recording always has sound whatever the sound card's mixer says.  Captures
// are mono 16-bit at the speech engine's rate.
//
// Commands are read as tokens separated by runs of blanks, keywords without regard to case:
//   close all | close ALIAS          open new type WAVEAudio alias ALIAS
//   record ALIAS    stop ALIAS       save ALIAS PATH   (PATH: the rest of the line)
// An unknown or failing command (nothing open, nothing recorded, unwritable path) has no
// effect and reports nothing.  A save with nothing recorded writes no file.
class SoundRecorder {
  public:
    explicit SoundRecorder(MillisecondClock clock = SteadyMillisecondClock(),
                           int sample_rate = 22050);

    void Send(std::string_view command);

    // The speech output tap: `speech` starts sounding at `started_ms` on the recorder's clock
    // (now when not given).  Ignored unless capturing.
    void Speak(std::span<const int16_t> speech);
    void Speak(std::span<const int16_t> speech, int64_t started_ms);
    // `speech` starts at `frame` of the capture, counted from its first frame.
    void SpeakAtFrame(std::span<const int16_t> speech, size_t frame);

    bool is_open() const { return open_; }
    bool is_recording() const { return recording_; }
    int sample_rate() const { return sample_rate_; }
    // Frames captured up to the last stop (or up to now while capturing).
    size_t captured_frames() const;
    // Counts the opens: tells one recording from the next.
    uint64_t generation() const { return generation_; }

  private:
    void Open(std::string_view alias);
    void Close();
    void Record();
    void Stop();
    void Save(std::string_view path);
    bool IsAlias(std::string_view token) const;
    size_t FrameAt(int64_t ms) const;

    MillisecondClock clock_;
    int sample_rate_;
    bool open_ = false;
    bool recording_ = false;
    std::string alias_;
    SpeechTrack track_;
    size_t captured_ = 0;           // frames up to the last stop
    int64_t segment_start_ms_ = 0;  // when the running capture began
    uint64_t generation_ = 0;
};

// The fixed sequences the program sends.
// Start: close all, delete both scratch files, open, record.
void StartRecorder(SoundRecorder& recorder, const std::string& sys_dir);
// Stop: stop, save to the scratch WAV, close all.
void StopRecorder(SoundRecorder& recorder, const std::string& sys_dir);
// Exit: close all, then delete both scratch files; a recording in progress is discarded.
void DiscardRecording(SoundRecorder& recorder, const std::string& sys_dir);

}  // namespace lintora::sound

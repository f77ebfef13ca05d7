/*
 * Tests a recorder driven by text commands that open, record, stop, save and close a WAVE device
 * under an alias. A ManualClock supplies the time, so a capture's length is whatever the test adds
 * to now_ms between record and stop, counted at 22050 frames per second. Speak places samples into
 * the capture at the clock's current moment. Saved reads a written file back through ReadWavFile.
 * The last test drives StartRecorder, StopRecorder and DiscardRecording, which manage the scratch
 * WAV and MP3 files in a folder.
 */
#include "sound/sound_recorder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/file_attributes.h"
#include "recording_test_support.h"

namespace lintora::recording {
namespace {

using testing::ManualClock;
using testing::ReadBytes;
using testing::WriteBytes;

class SoundRecorderTest : public ::testing::Test {
  protected:
    // Resolves a name inside the fixture's temporary folder, which QTemporaryDir removes when the
    // fixture is destroyed.
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
    // A failed read is reported with the path as a non-fatal failure, and whatever audio holds is
    // still returned, so the caller's size assertion fails instead of the test stopping here.
    std::vector<int16_t> Saved(const std::string& path) const {
        sound::WavAudio audio;
        EXPECT_TRUE(sound::ReadWavFile(path, &audio).ok()) << path;
        return audio.samples;
    }

    QTemporaryDir dir_;
    ManualClock clock_;
    // Declared after clock_ because members are built in declaration order, so clock_ already
    // exists when its Function() is taken.
    sound::SoundRecorder recorder_{clock_.Function()};
    // A constant 9000 stands apart from the silence (0) around it, so its first and last frame can
    // be found in a saved file.
    const std::vector<int16_t> word_ = std::vector<int16_t>(2205, 9000);  // 0.1 s
};

// Blanks repeat between words and trail at the end. Record at t=0, speak at 500 ms and stop at
// 2000 ms: 2000 ms gives 44100 frames, and the word covers frames 11025 to 11025+2204.
TEST_F(SoundRecorderTest, ExactCommandStringsCaptureSpeechAtItsMoment) {
    recorder_.Send("close   all");
    recorder_.Send("open   new     type   WAVEAudio   alias   MyWav2");
    recorder_.Send("record   MyWav2");
    clock_.now_ms += 500;
    recorder_.Speak(word_);
    clock_.now_ms += 1500;
    recorder_.Send("stop   MyWav2   ");
    recorder_.Send("save   MyWav2     " + Path("out.wav"));
    recorder_.Send("close   all");

    const std::vector<int16_t> samples = Saved(Path("out.wav"));
    ASSERT_EQ(samples.size(), 44100u);  // 2 s at 22050 Hz
    // Frame 11024 is the last before 0.5 s; zero there shows the capture is silent wherever
    // nothing spoke.
    EXPECT_EQ(samples[11024], 0);
    EXPECT_EQ(samples[11025], 9000);  // 0.5 s
    EXPECT_EQ(samples[11025 + 2204], 9000);
    EXPECT_EQ(samples[11025 + 2205], 0);
    // The final close all shuts the device after the save.
    EXPECT_FALSE(recorder_.is_open());
}

// The second form differs in case, uses a tab as a blank and adds blanks at both ends; the record
// and stop lines also spell the alias in other cases.
TEST_F(SoundRecorderTest, BlanksAndCaseVaryAsTheDeviceAllows) {
    const char* open_forms[] = {
        "open new type WAVEAudio alias MyWav2",
        "  OPEN   new\ttype waveaudio   alias   mywav2   ",
    };
    for (const char* open : open_forms) {
        // Closing first matters, because a second open under an alias that is still open is
        // ignored, as the next test shows.
        recorder_.Send("close all");
        recorder_.Send(open);
        ASSERT_TRUE(recorder_.is_open()) << open;
        recorder_.Send(" Record  MYWAV2 ");
        EXPECT_TRUE(recorder_.is_recording()) << open;
        clock_.now_ms += 100;
        recorder_.Send("stop MyWav2");
        EXPECT_FALSE(recorder_.is_recording());
        // 100 ms at 22050 Hz is 2205 frames. The reopen starts a new capture, so the second pass
        // also counts 2205 and not 4410.
        EXPECT_EQ(recorder_.captured_frames(), 2205u);
    }
    // The path is everything after the alias, blanks inside it included.
    recorder_.Send("save MyWav2   " + Path("with blank.wav") + "   ");
    // The file holds the second pass's capture of 2205 frames.
    EXPECT_EQ(Saved(Path("with blank.wav")).size(), 2205u);
}

// Each ignored command is malformed in one way: it is empty or blank, uses an unknown verb, has no
// alias, names another type or alias, or has an extra word. After each one the device stays open
// and idle.
TEST_F(SoundRecorderTest, UnknownAndMisdirectedCommandsHaveNoEffect) {
    const char* ignored[] = {
        "",
        "     ",
        "closeall",
        "play   MyWav2",
        "open   new   type   WAVEAudio   alias",
        "open   new   type   MPEGVideo   alias   MyWav2",
        "record   MyWav3",
        "record",
        "record   MyWav2   now",
        "save   MyWav3     x.wav",
    };
    recorder_.Send(sound::kRecorderOpen);
    for (const char* command : ignored) {
        recorder_.Send(command);
        EXPECT_TRUE(recorder_.is_open()) << command;
        EXPECT_FALSE(recorder_.is_recording()) << command;
    }
    // A second open under the same alias fails: the first recording carries on.
    recorder_.Send(sound::kRecorderRecord);
    // The generation is read before the second open so the test can show that no new recording
    // began.
    const uint64_t generation = recorder_.generation();
    clock_.now_ms += 1000;
    recorder_.Send(sound::kRecorderOpen);
    EXPECT_TRUE(recorder_.is_recording());
    EXPECT_EQ(recorder_.generation(), generation);
    // 1000 ms gives 22050 frames, counted from the first record. This shows the capture ran on
    // through the ignored open.
    EXPECT_EQ(recorder_.captured_frames(), 22050u);
}

TEST_F(SoundRecorderTest, StopOrSaveWithNothingRecordedWritesNoFile) {
    // The temporary folder stands in for the folder that holds the scratch files.
    const std::string scratch = sound::ScratchWavPath(dir_.path().toStdString());
    WriteBytes(scratch, "earlier recording");
    // A bank switch while nothing records: stop and save fail, the old scratch WAV stays.
    sound::StopRecorder(recorder_, dir_.path().toStdString());
    EXPECT_EQ(ReadBytes(scratch), "earlier recording");
    // Opened but never recorded, or recorded for no time at all: no file either.
    recorder_.Send(sound::kRecorderOpen);
    // Saving before any record: there are no frames, so no file is written.
    recorder_.Send(sound::RecorderSaveCommand(Path("never.wav")));
    recorder_.Send(sound::kRecorderRecord);
    // Record and stop with no clock advance between them: zero frames.
    recorder_.Send(sound::kRecorderStop);
    recorder_.Send(sound::RecorderSaveCommand(Path("empty.wav")));
    EXPECT_FALSE(FileExists(Path("never.wav")));
    EXPECT_FALSE(FileExists(Path("empty.wav")));
    // An unwritable path fails silently.
    recorder_.Send(sound::kRecorderRecord);
    clock_.now_ms += 100;
    recorder_.Send(sound::kRecorderStop);
    // The parent folders do not exist. Send returns nothing, so only the absence of the file can
    // be checked.
    recorder_.Send(sound::RecorderSaveCommand(Path("missing/folder/x.wav")));
    EXPECT_FALSE(FileExists(Path("missing/folder/x.wav")));
}

// Timeline: the 1 s long word starts at 0, the short word at 200 ms cuts it, and the stop comes at
// 1200 ms. A long word started 50 ms before the stop keeps only those 50 ms.
TEST_F(SoundRecorderTest, SpeechOutsideTheCaptureIsLeftOutAndANewWordCutsTheOldOne) {
    recorder_.Speak(word_);  // nothing open
    recorder_.Send(sound::kRecorderOpen);
    recorder_.Speak(word_);  // open, not recording
    recorder_.Send(sound::kRecorderRecord);
    std::vector<int16_t> long_word(22050, 5000);  // 1 s
    recorder_.Speak(long_word);
    clock_.now_ms += 200;
    recorder_.Speak(word_);  // cuts the long word at 0.2 s
    clock_.now_ms += 1000;
    // The second argument of Speak sets the word's start time instead of the clock's current
    // moment.
    const int64_t tail_start = clock_.now_ms - 50;
    recorder_.Speak(long_word, tail_start);  // runs past the stop
    recorder_.Send(sound::kRecorderStop);
    recorder_.Speak(word_);  // after the stop
    recorder_.Send(sound::RecorderSaveCommand(Path("mix.wav")));

    const std::vector<int16_t> s = Saved(Path("mix.wav"));
    // 200 ms plus 1000 ms gives 4410 + 22050 frames.
    ASSERT_EQ(s.size(), 26460u);  // 1.2 s
    EXPECT_EQ(s[0], 5000);
    EXPECT_EQ(s[4409], 5000);
    EXPECT_EQ(s[4410], 9000);          // 0.2 s: the new word
    // Frames 4410 to 6614 hold the short word. Silence at 6615 shows the cut long word, which
    // would have run to frame 22049, is not resumed.
    EXPECT_EQ(s[4410 + 2205], 0);      // the long word does not come back after it
    EXPECT_EQ(s[26460 - 1104], 0);     // just before the last word
    // 50 ms is 1102.5 frames, and the tail begins 1103 frames before the end.
    EXPECT_EQ(s[26460 - 1103], 5000);  // 50 ms before the stop, cut there
}

// StartRecorder deletes both old scratch files and begins recording. StopRecorder saves to the
// scratch WAV: 300 ms gives 6615 frames.
TEST_F(SoundRecorderTest, StartAndExitSequencesHandleTheScratchFiles) {
    const std::string sys_dir = dir_.path().toStdString();
    WriteBytes(sound::ScratchWavPath(sys_dir), "old wav");
    WriteBytes(sound::ScratchMp3Path(sys_dir), "old mp3");
    sound::StartRecorder(recorder_, sys_dir);
    EXPECT_FALSE(FileExists(sound::ScratchWavPath(sys_dir)));
    EXPECT_FALSE(FileExists(sound::ScratchMp3Path(sys_dir)));
    EXPECT_TRUE(recorder_.is_recording());
    clock_.now_ms += 300;
    sound::StopRecorder(recorder_, sys_dir);
    EXPECT_EQ(Saved(sound::ScratchWavPath(sys_dir)).size(), 6615u);

    // Exit while recording: the recording is discarded with both scratch files.
    sound::StartRecorder(recorder_, sys_dir);
    clock_.now_ms += 300;
    // The MP3 is written after the start, so its removal must come from DiscardRecording itself.
    WriteBytes(sound::ScratchMp3Path(sys_dir), "stale mp3");
    sound::DiscardRecording(recorder_, sys_dir);
    EXPECT_FALSE(recorder_.is_open());
    EXPECT_FALSE(FileExists(sound::ScratchWavPath(sys_dir)));
    EXPECT_FALSE(FileExists(sound::ScratchMp3Path(sys_dir)));
}

}  // namespace
}  // namespace lintora::recording

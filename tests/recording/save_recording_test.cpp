/*
 * Exercises RecordingSaver's save flow. A Command3 click asks a SavePrompt for a path, may ask
 * before replacing an existing MP3, and then writes an MP3 and its lyrics as a pair from the
 * scratch WAV while the saver reports busy. The fixture records a two-second capture through a
 * recorder driven by a ManualClock. FakePrompt answers the dialogs, and a save is awaited by
 * pumping Qt events until busy() turns false. Tests then read back the written files, the scratch
 * files, the view's messages, Command3's state and, in one case, the ID3v2 tags through TagLib.
 */
#include "recording/save_recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "common/file_attributes.h"
#include "recording/recording_pass.h"
#include "recording_test_support.h"
#include "wordbank/word_bank_file.h"

namespace lintora::recording {
namespace {

using testing::FakeView;
using testing::ManualClock;
using testing::ReadBytes;
using testing::WriteBytes;
using wordbank::Control;

// Scripted answers to the saver's dialogs, with a log of every question and busy change; leaving
// answer_path unset plays the learner cancelling the file dialog.
class FakePrompt : public SavePrompt {
  public:
    std::optional<SaveTarget> AskSavePath(const std::string& folder) override {
        folders.push_back(folder);
        if (!answer_path) return std::nullopt;
        return SaveTarget{*answer_path, answer_encoding};
    }
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        return answer_yes;
    }
    // Logged in call order, so a test can require exactly one true followed by one false.
    void SetBusy(bool busy) override { busy_changes.push_back(busy); }

    std::optional<std::string> answer_path;
    LrcEncoding answer_encoding = LrcEncoding::kGbk;
    bool answer_yes = false;
    std::vector<std::string> folders, questions;
    std::vector<bool> busy_changes;
};

class SaveRecordingTest : public ::testing::Test {
  protected:
    // One QCoreApplication serves the whole suite and is made only when none exists, because a
    // finished save is noticed by pumping Qt events. argc and argv are static since Qt keeps
    // references to them for the application's life.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "recording_test";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }

    std::string SysDir() const { return sys_dir_.path().toStdString(); }
    std::string Out(const char* name) const { return out_dir_.filePath(name).toStdString(); }

    // A two-second capture with one word in it, saved to the scratch WAV.
    void Record() {
        sound::StartRecorder(recorder_, SysDir());
        // One 0.4 s tone, then 2000 ms on the clock, make a two-second capture.
        recorder_.Speak(testing::ToneSynthesizer().Synthesize("word"));
        clock_.now_ms += 2000;
        sound::StopRecorder(recorder_, SysDir());
        ASSERT_TRUE(FileExists(sound::ScratchWavPath(SysDir())));
        // Command3 is enabled as after a finished recording.
        view_.SetEnabled(Control::Command3, true);
    }

    void WaitUntilSaved() {
        QElapsedTimer timer;
        timer.start();
        // The finished save is noticed through the event loop, so events are pumped in 20 ms
        // slices, giving up after 30 s.
        while (saver_.busy() && timer.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_FALSE(saver_.busy());
    }

    // The folders and clock_ are declared before recorder_ and saver_, which read them when
    // constructed.
    QTemporaryDir sys_dir_, out_dir_;
    ManualClock clock_;
    sound::SoundRecorder recorder_{clock_.Function()};
    FakeView view_;
    FakePrompt prompt_;
    RecordingSaver saver_{SysDir(), view_, prompt_, recorder_};
    const std::string lrc_ = "[ti:LintoraDeck]\r\n[00:00.00]word\r\n[00:02.00]n. 词";
};

TEST_F(SaveRecordingTest, SaveWritesTheNamedPairAndClearsTheScratchFiles) {
    Record();
    // Blanks around the chosen name go; an extension it already has stays.
    prompt_.answer_path = "  " + Out("lesson.mp3") + " ";
    saver_.Command3_Click(RecordingTags("bank", 1, 1, lrc_));
    EXPECT_TRUE(saver_.busy());
    EXPECT_FALSE(view_.IsEnabled(Control::Command3));
    // The file dialog opens in the home folder.
    EXPECT_EQ(prompt_.folders, std::vector<std::string>{QDir::homePath().toStdString()});
    EXPECT_EQ(view_.Caption(Control::Text3), Out("lesson.mp3"));
    WaitUntilSaved();

    EXPECT_EQ(prompt_.busy_changes, (std::vector<bool>{true, false}));
    // The chosen name keeps its .mp3 and gains another, giving lesson.mp3.mp3 and lesson.mp3.lrc.
    const std::string mp3 = ReadBytes(Out("lesson.mp3.mp3"));
    // Two seconds of encoded audio must exceed 15000 bytes, and the first audio frame must carry
    // an Info header.
    ASSERT_GT(mp3.size(), 2u * 8000 - 1000);
    EXPECT_NE(testing::AudioFrames(mp3).substr(0, 208).find("Info"), std::string::npos);
    // The lyrics file holds what LrcFileBytes makes of the text passed in the tags.
    EXPECT_EQ(ReadBytes(Out("lesson.mp3.lrc")), LrcFileBytes(lrc_));
    EXPECT_FALSE(FileExists(sound::ScratchWavPath(SysDir())));
    EXPECT_FALSE(FileExists(sound::ScratchMp3Path(SysDir())));
    EXPECT_TRUE(view_.messages.empty());
    // With the scratch WAV gone there is nothing left to save, so Command3 stays off.
    EXPECT_FALSE(view_.IsEnabled(Control::Command3));
}

TEST_F(SaveRecordingTest, CancelKeepsSaveEnabledOnlyWhileARecordingWaits) {
    Record();
    // No answer_path means the dialog was cancelled: no save starts, and Command3 stays on while
    // the WAV waits.
    saver_.Command3_Click(RecordingTags("bank", 1, 1, lrc_));
    EXPECT_FALSE(saver_.busy());
    EXPECT_TRUE(view_.IsEnabled(Control::Command3));
    EXPECT_TRUE(FileExists(sound::ScratchWavPath(SysDir())));

    ASSERT_TRUE(RemoveFileIfPresent(sound::ScratchWavPath(SysDir())).ok());
    // Once the WAV is gone, a click disables Command3 and never goes busy.
    saver_.Command3_Click(RecordingTags("bank", 1, 1, lrc_));
    EXPECT_FALSE(view_.IsEnabled(Control::Command3));
    EXPECT_TRUE(prompt_.busy_changes.empty());
}

TEST_F(SaveRecordingTest, AnExistingMp3IsReplacedOnlyWhenTheLearnerSaysSo) {
    Record();
    WriteBytes(Out("old.mp3"), "earlier mp3");
    WriteBytes(Out("old.lrc"), "earlier lyrics");
    prompt_.answer_path = Out("old");
    view_.SetCaption(Control::Text3, "the last save");

    // Declining the question leaves both old files, the scratch WAV, Text3 and Command3 as they
    // were.
    prompt_.answer_yes = false;
    saver_.Command3_Click(RecordingTags("bank", 1, 1, lrc_));
    ASSERT_EQ(prompt_.questions.size(), 1u);
    EXPECT_EQ(view_.Caption(Control::Text3), "the last save");
    // The question names the MP3 path made by adding .mp3 to the chosen name.
    EXPECT_NE(prompt_.questions[0].find(Out("old.mp3")), std::string::npos);
    EXPECT_FALSE(saver_.busy());
    EXPECT_EQ(ReadBytes(Out("old.mp3")), "earlier mp3");
    EXPECT_EQ(ReadBytes(Out("old.lrc")), "earlier lyrics");
    EXPECT_TRUE(FileExists(sound::ScratchWavPath(SysDir())));
    EXPECT_TRUE(view_.IsEnabled(Control::Command3));

    prompt_.answer_yes = true;
    saver_.Command3_Click(RecordingTags("bank", 1, 1, lrc_));
    // Text3 takes the chosen path once the save goes ahead.
    EXPECT_EQ(view_.Caption(Control::Text3), Out("old"));
    WaitUntilSaved();
    EXPECT_NE(ReadBytes(Out("old.mp3")), "earlier mp3");
    EXPECT_EQ(ReadBytes(Out("old.lrc")), LrcFileBytes(lrc_));
    EXPECT_TRUE(view_.messages.empty());
}

TEST_F(SaveRecordingTest, FailuresAreReportedAndTheRecordingStaysSaveable) {
    // An unwritable folder: reported, the WAV stays, no MP3 left at the scratch path.
    Record();
    prompt_.answer_path = Out("no/such/folder/x");
    saver_.Command3_Click(RecordingTags("bank", 1, 1, lrc_));
    WaitUntilSaved();
    ASSERT_EQ(view_.messages.size(), 1u);
    // rfind at position 0 checks that the message starts with kSaveFailedText; it must also name
    // the MP3 path that failed.
    EXPECT_EQ(view_.messages[0].rfind(std::string(kSaveFailedText), 0), 0u) << view_.messages[0];
    EXPECT_NE(view_.messages[0].find("no/such/folder/x.mp3"), std::string::npos);
    EXPECT_TRUE(FileExists(sound::ScratchWavPath(SysDir())));
    // The failed save leaves no MP3 at the scratch path.
    EXPECT_FALSE(FileExists(sound::ScratchMp3Path(SysDir())));
    EXPECT_TRUE(view_.IsEnabled(Control::Command3));
    EXPECT_EQ(prompt_.busy_changes.back(), false);

    // Nothing recorded: said plainly, before any dialog or encoder.
    ASSERT_TRUE(RemoveFileIfPresent(sound::ScratchWavPath(SysDir())).ok());
    prompt_.answer_path = Out("y");
    saver_.Command3_Click(RecordingTags("bank", 1, 1, lrc_));
    EXPECT_FALSE(saver_.busy());
    ASSERT_EQ(view_.messages.size(), 2u);
    EXPECT_EQ(view_.messages[1], kNothingRecordedText);
    EXPECT_FALSE(FileExists(Out("y.mp3")));
    EXPECT_FALSE(FileExists(Out("y.lrc")));
    EXPECT_FALSE(view_.IsEnabled(Control::Command3));
}

TEST_F(SaveRecordingTest, AReadOnlyLyricsFileKeepsTheOldPairWhole) {
    Record();
    WriteBytes(Out("old.mp3"), "earlier mp3");
    WriteBytes(Out("old.lrc"), "earlier lyrics");
    // The old lyrics file is made read-only, so writing the new lyrics fails.
    ASSERT_EQ(::chmod(Out("old.lrc").c_str(), 0444), 0);
    prompt_.answer_path = Out("old");
    prompt_.answer_yes = true;
    saver_.Command3_Click(RecordingTags("bank", 1, 1, lrc_));
    WaitUntilSaved();
    // The MP3 is not replaced when its lyrics cannot be: the pair stays as it was.
    ASSERT_EQ(view_.messages.size(), 1u);
    EXPECT_EQ(view_.messages[0].rfind(std::string(kSaveFailedText), 0), 0u) << view_.messages[0];
    EXPECT_NE(view_.messages[0].find("old.lrc: Permission denied"), std::string::npos)
        << view_.messages[0];
    EXPECT_EQ(ReadBytes(Out("old.mp3")), "earlier mp3");
    EXPECT_EQ(ReadBytes(Out("old.lrc")), "earlier lyrics");
    EXPECT_TRUE(FileExists(sound::ScratchWavPath(SysDir())));
    EXPECT_TRUE(view_.IsEnabled(Control::Command3));
    // Only old.mp3 and old.lrc remain in the folder, hidden files included, so nothing
    // half-written is left behind.
    EXPECT_EQ(QDir(QString::fromStdString(out_dir_.path().toStdString()))
                  .entryList(QDir::Files | QDir::Hidden)
                  .size(),
              2);
}

TEST_F(SaveRecordingTest, ABankClickWhileRecordingKeepsTheRecordingSaveable) {
    wordbank::StudyState state;
    ASSERT_TRUE(state.gWordSet
                    .Open(wordbank::WholeBankQuery(),
                          std::make_shared<wordbank::MemoryWordTable>(testing::SampleWords(5)))
                    .ok());
    state.mWordCount = 5;
    testing::ToneSynthesizer tone;
    // The pass gets empty hooks and no speech engine; the tone synthesizer alone voices the words.
    RecordingPass pass(state, view_, recorder_, SysDir(), {}, clock_.Function());
    pass.SetSpeech(nullptr, &tone);
    pass.Command2_Click();
    // Three steps, definition 1, word 2 and definition 2, put 6 s and two words into the capture.
    for (int step = 0; step < 3; ++step) {
        clock_.now_ms += 2000;
        pass.Timer3_Timer();
    }
    // What opening a bank does to a running recording.
    sound::StopRecorder(recorder_, SysDir());
    pass.Abandon();
    view_.SetEnabled(Control::Command3, true);

    prompt_.answer_path = Out("partial");
    saver_.Command3_Click(pass.Tags("bank"));
    WaitUntilSaved();
    EXPECT_TRUE(view_.messages.empty());
    sound::WavAudio decoded;
    if (testing::HaveTool("mpg123")) {
        ASSERT_TRUE(testing::DecodeMp3(Out("partial.mp3"), Out("d.wav"), &decoded));
        // Checked only where mpg123 is installed: the decoded length must be within 2205 samples,
        // 0.1 s, of six seconds.
        EXPECT_NEAR(static_cast<double>(decoded.samples.size()), 6 * 22050.0, 2205.0);
    }
    EXPECT_EQ(ReadBytes(Out("partial.lrc")),
              LrcFileBytes(RenderLrcText({{"apple", "n. 苹果"}, {"banana", "n. 香蕉"}}, 2000)));
    // Tagged with the words actually recorded, its lyrics embedded.
    TagLib::MPEG::File tagged(Out("partial.mp3").c_str());
    ASSERT_TRUE(tagged.hasID3v2Tag());
    // The title names the bank and the words actually recorded, 1 to 2, not the whole bank of 5.
    EXPECT_EQ(tagged.ID3v2Tag()->title().to8Bit(true), "bank 1-2");
    EXPECT_EQ(tagged.ID3v2Tag()->album().to8Bit(true), "bank");
    EXPECT_EQ(tagged.ID3v2Tag()->frameListMap()["SYLT"].size(), 1u);
    EXPECT_EQ(tagged.ID3v2Tag()->frameListMap()["USLT"].size(), 1u);
}

TEST_F(SaveRecordingTest, QuickRenderLeavesTheScratchRecordingAlone) {
    Record();
    const std::string scratch = ReadBytes(sound::ScratchWavPath(SysDir()));
    testing::ToneSynthesizer tone;
    prompt_.answer_path = Out("quick");
    const std::vector<RecordingWord> words = {{"one", "一"}, {"two", "二"}};
    // The quick render makes its own audio from the words and the synthesizer, writing the pair
    // named by prompt_.answer_path.
    saver_.QuickRender(words, 1000, &tone);
    EXPECT_TRUE(saver_.busy());
    // The exit clean-up finishes a running job before the scratch files go.
    saver_.FinishNow();
    EXPECT_FALSE(saver_.busy());
    EXPECT_EQ(prompt_.busy_changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(ReadBytes(Out("quick.lrc")), LrcFileBytes(RenderLrcText(words, 1000)));
    EXPECT_GT(ReadBytes(Out("quick.mp3")).size(), 3u * 8000);
    // The scratch WAV is byte-identical afterwards.
    EXPECT_EQ(ReadBytes(sound::ScratchWavPath(SysDir())), scratch);
    // Command3 stays enabled, since the earlier capture can still be saved.
    EXPECT_TRUE(view_.IsEnabled(Control::Command3));
    QCoreApplication::processEvents();  // the late notice of the finished worker is harmless
    EXPECT_EQ(prompt_.busy_changes.size(), 2u);
}

}  // namespace
}  // namespace lintora::recording

// Recording, saving and the quick render as the window runs them.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/text_encoding.h"
#include "recording/recording_pass.h"
#include "wired_window_fixture.h"

namespace lintora::app::testing {
namespace {

class RecordingWiringTest : public WiredWindowTest {
  protected:
    bool Recording(Form1& form) { return form.pass().recording(); }
    bool SaverIdle(Form1& form) { return !form.saver().busy(); }
    std::string LyricsUtf8(const std::string& path) {
        return GbkToUtf8(ReadFile(path)).value_or("(not GBK)");
    }
};

// Record from the window with Timer3 and the clock firing by themselves, then "保  存": the
// scratch WAV becomes NAME.mp3 (which an independent decoder reads) beside NAME.lrc, and the
// scratch WAV is gone.
TEST_F(RecordingWiringTest, RecordingPassThenSaveWritesMp3AndLyrics) {
    AddStoredBank("daily", "fruit", StoredWords(2));
    auto form = MakeWiredWindow("fruit");
    OpenBank(*form, "daily", "fruit");
    TypeSpeed(*form, "0.3");
    speech_.spoken.clear();

    form->Command(2)->click();
    EXPECT_TRUE(Recording(*form));
    EXPECT_TRUE(form->recorder().is_recording());
    EXPECT_TRUE(form->Timer(3).isActive());
    EXPECT_EQ(form->Timer(3).interval(), 300);
    EXPECT_TRUE(form->Timer(2).isActive());
    EXPECT_FALSE(form->Timer(1).isActive());
    EXPECT_TRUE(form->Command(1)->isEnabled());
    EXPECT_FALSE(form->Command(3)->isEnabled());
    for (QAction* menu : {form->MenuCards(), form->MenuWordList(), form->MenuQuickMp3()}) {
        EXPECT_FALSE(menu->isEnabled()) << menu->text().toStdString();
    }
    EXPECT_FALSE(form->Combo1()->isEnabled());

    ASSERT_TRUE(RunUntil([&] { return !Recording(*form); }));
    EXPECT_EQ(speech_.spoken, (std::vector<std::string>{"apple", "banana"}));
    EXPECT_TRUE(Exists(ScratchWav()));
    EXPECT_TRUE(form->Command(3)->isEnabled());
    EXPECT_FALSE(form->Timer(3).isActive());
    EXPECT_EQ(form->Label(4)->text(), "00:00:00");
    EXPECT_EQ(form->Label(5)->text(), "apple");
    EXPECT_TRUE(form->Combo1()->isEnabled());

    form->Command(3)->click();
    ASSERT_TRUE(RunUntil([&] { return SaverIdle(*form); }));
    EXPECT_EQ(asked_filters_, std::vector<std::string>{"mp3(*.mp3);;mp3，歌词 UTF-8(*.mp3)"});
    EXPECT_EQ(asked_folders_, std::vector<std::string>{QDir::homePath().toStdString()});
    const std::string name = out_dir_ + "/fruit";
    // Four steps of 0.3 s: about 1.2 s of sound (the encoder may pad a frame).
    const double seconds = DecodedSeconds(name + ".mp3");
    EXPECT_GT(seconds, 0.9);
    EXPECT_LT(seconds, 3.0);
    const std::string lyrics = LyricsUtf8(name + ".lrc");
    EXPECT_EQ(
        lyrics.rfind("[ti:LintoraDeck]\r\n[ar:LintoraStudy]\r\n[by:Orvane]\r\n[offset:500]\r\n"
                     "[00:00.00]apple\r\n",
                     0),
        0u)
        << lyrics;
    for (const char* text : {"]apple\r\n", "]n. 苹果\r\n", "]banana\r\n", "]n. 香蕉\r\n"}) {
        EXPECT_NE(lyrics.find(text), std::string::npos) << text;
    }
    EXPECT_FALSE(Exists(ScratchWav()));
    EXPECT_FALSE(Exists(ScratchMp3()));
    EXPECT_FALSE(form->Command(3)->isEnabled());
}

// A bank click in the middle of a recording stops and saves it like the stop button: the
// controls come back and the recording can still be saved.
TEST_F(RecordingWiringTest, BankClickWhileRecordingKeepsTheRecordingSaveable) {
    AddStoredBank("daily", "fruit", StoredWords(5));
    AddStoredBank("daily", "zoo", StoredWords(2));
    auto form = MakeWiredWindow("cut");
    OpenBank(*form, "daily", "fruit");
    form->Command(2)->click();
    ASSERT_TRUE(RunUntil([&] { return form->recorder().captured_frames() > 4000; }));

    Click(*form, Node(*form, "daily", "zoo"));
    EXPECT_FALSE(Recording(*form));
    EXPECT_FALSE(form->recorder().is_open());
    EXPECT_FALSE(form->Timer(3).isActive());
    EXPECT_FALSE(form->Timer(2).isActive());
    EXPECT_TRUE(Exists(ScratchWav()));
    EXPECT_TRUE(form->Command(2)->isEnabled());
    EXPECT_TRUE(form->Command(3)->isEnabled());
    EXPECT_FALSE(form->Command(1)->isEnabled());
    EXPECT_TRUE(form->Combo1()->isEnabled());
    EXPECT_TRUE(form->Text2()->isEnabled());
    for (QAction* menu : {form->MenuCards(), form->MenuWordList(), form->MenuQuickMp3()}) {
        EXPECT_TRUE(menu->isEnabled()) << menu->text().toStdString();
    }
    EXPECT_EQ(form->Label(4)->text(), "00:00:00");

    form->Command(3)->click();
    ASSERT_TRUE(RunUntil([&] { return SaverIdle(*form); }));
    EXPECT_GT(DecodedSeconds(out_dir_ + "/cut.mp3"), 0.1);
    EXPECT_NE(LyricsUtf8(out_dir_ + "/cut.lrc").find("]apple"), std::string::npos);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
}

// Leaving while a recording runs, by the menu or by the close box, loses it: the recorder is
// closed and both scratch files are deleted.
TEST_F(RecordingWiringTest, ExitWhileRecordingDeletesBothScratchFiles) {
    const std::string bank = AddStoredBank("daily", "fruit", StoredWords(3));
    for (bool close_box : {false, true}) {
        SCOPED_TRACE(close_box ? "close box" : "exit command");
        auto form = MakeWiredWindow();
        form->show();
        OpenBank(*form, "daily", "fruit");
        form->Command(2)->click();
        ASSERT_TRUE(form->recorder().is_recording());
        WriteFile(ScratchWav(), "RIFF");  // as left by an earlier recording
        WriteFile(ScratchMp3(), "ID3");
        if (close_box) {
            form->close();
        } else {
            form->ExitProgram();
        }
        EXPECT_FALSE(form->recorder().is_open());
        EXPECT_FALSE(Exists(ScratchWav()));
        EXPECT_FALSE(Exists(ScratchMp3()));
        EXPECT_EQ(MarkerByte(bank), 0);
    }
}

// "快速生成 MP3" sits under "生成单词文本", follows its enabled state through bank, recording and
// stop, and renders the selection straight to NAME.mp3 and NAME.lrc at the step interval.
TEST_F(RecordingWiringTest, QuickMp3MenuFollowsTheWordListAndRendersTheSelection) {
    AddStoredBank("daily", "fruit", StoredWords(3));
    auto form = MakeWiredWindow("quick");
    const QList<QAction*> items = qobject_cast<QWidget*>(form->MenuWordList()->parent())->actions();
    const qsizetype list_at = items.indexOf(form->MenuWordList());
    ASSERT_GE(list_at, 0);
    ASSERT_LT(list_at + 1, items.size());
    EXPECT_EQ(items[list_at + 1], form->MenuQuickMp3());
    EXPECT_EQ(form->MenuQuickMp3()->text(), "快速生成 MP3");

    auto same_state = [&] {
        return form->MenuQuickMp3()->isEnabled() == form->MenuWordList()->isEnabled();
    };
    EXPECT_FALSE(form->MenuQuickMp3()->isEnabled());
    OpenBank(*form, "daily", "fruit");
    EXPECT_TRUE(form->MenuQuickMp3()->isEnabled());
    form->Command(2)->click();
    EXPECT_TRUE(same_state());
    EXPECT_FALSE(form->MenuQuickMp3()->isEnabled());
    ASSERT_TRUE(RunUntil([&] { return form->recorder().captured_frames() > 2000; }));
    form->Command(1)->click();
    EXPECT_TRUE(same_state());
    EXPECT_TRUE(form->MenuQuickMp3()->isEnabled());

    const std::string stopped_recording = ReadFile(ScratchWav());
    ASSERT_FALSE(stopped_recording.empty());
    TypeSpeed(*form, "1.5");
    form->Text1()->setText("2");  // a pending range edit is applied first
    form->MenuQuickMp3()->trigger();
    ASSERT_TRUE(RunUntil([&] { return SaverIdle(*form); }));
    // Words 2 and 3, four steps of 1.5 s.
    const double seconds = DecodedSeconds(out_dir_ + "/quick.mp3");
    EXPECT_GT(seconds, 5.9);
    EXPECT_LT(seconds, 6.5);
    EXPECT_EQ(LyricsUtf8(out_dir_ + "/quick.lrc"),
              "[ti:LintoraDeck]\r\n[ar:LintoraStudy]\r\n[by:Orvane]\r\n[offset:500]\r\n"
              "[00:00.00]banana\r\n[00:01.50]n. 香蕉\r\n[00:03.00]cherry\r\n[00:04.50]n. 樱桃\r\n");
    EXPECT_EQ(ReadFile(ScratchWav()), stopped_recording) << "the stopped recording stays saveable";
    EXPECT_TRUE(form->Command(3)->isEnabled());
}

}  // namespace
}  // namespace lintora::app::testing

// A recording is the learner's work: nothing throws it away without asking, and saving says
// what it cannot do.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "recording/recording_pass.h"
#include "recording/save_recording.h"
#include "wired_window_fixture.h"

namespace lintora::app::testing {
namespace {

constexpr char kDiscardQuestion[] = "录音尚未保存，要放弃它吗？";

// Windows made here show no real dialogs for questions or save paths. The hooks answer at once and
// record what was asked, in questions_ and asked_filters_, so the tests can check what was asked
// and how often.
class UnsavedRecordingTest : public WiredWindowTest {
  protected:
    // A window whose questions are answered `answer` and noted; save dialogs answer `name`
    // (nothing: cancelled).
    std::unique_ptr<Form1> MakeAnsweringWindow(bool answer,
                                               std::optional<std::string> name = "saved") {
        auto form = MakeWiredWindow();
        Form1::DialogHooks hooks;
        // Each question is noted before the fixed answer is returned, so a test can count how many
        // times the window asked.
        hooks.yes_no = [this, answer](const std::string& question) {
            questions_.push_back(question);
            return answer;
        };
        hooks.save_path = [this, name](const std::string& filter, const std::string&) {
            asked_filters_.push_back(filter);
            return name ? std::optional<std::string>(out_dir_ + "/" + *name) : std::nullopt;
        };
        form->SetDialogHooksForTesting(std::move(hooks));
        return form;
    }

    // Records a moment of sound and stops: the take waits in the scratch WAV.
    void RecordATake(Form1& form) {
        // Command(2) starts recording and Command(1) stops it. Waiting for more than 2000 captured
        // frames makes the take hold some sound before the stop, after which the scratch WAV must
        // exist.
        form.Command(2)->click();
        ASSERT_TRUE(form.recorder().is_recording());
        ASSERT_TRUE(RunUntil([&] { return form.recorder().captured_frames() > 2000; }));
        form.Command(1)->click();
        ASSERT_TRUE(Exists(ScratchWav()));
    }

    // Questions asked through yes_no, in order. The tests clear it between uses because one test
    // builds several windows in turn.
    std::vector<std::string> questions_;
};

TEST_F(UnsavedRecordingTest, ExitAndANewRecordingAskBeforeThrowingATakeAway) {
    AddStoredBank("daily", "fruit", StoredWords(3));
    // kExitWhileRecording starts a recording and leaves it running, so the question comes while
    // the recorder is still going rather than over a stopped take.
    enum class Action { kExitCommand, kCloseBox, kRecordAgain, kExitWhileRecording };
    struct Case {
        const char* name;
        Action action;
        bool answer;
    };
    const Case cases[] = {
        {"exit, no", Action::kExitCommand, false},
        {"exit, yes", Action::kExitCommand, true},
        {"close box, no", Action::kCloseBox, false},
        {"record again, no", Action::kRecordAgain, false},
        {"record again, yes", Action::kRecordAgain, true},
        {"exit while recording, no", Action::kExitWhileRecording, false},
    };
    // Each case builds a fresh window with its own answer. At the end the case leaves with a yes,
    // so the next case starts without this one's take.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        questions_.clear();
        auto form = MakeAnsweringWindow(c.answer);
        form->show();
        OpenBank(*form, "daily", "fruit");
        if (c.action == Action::kExitWhileRecording) {
            form->Command(2)->click();
        } else {
            RecordATake(*form);
        }
        // The take's bytes are kept so a "no" to a new recording can be checked to leave the
        // scratch WAV unchanged.
        const std::string take = ReadFile(ScratchWav());
        switch (c.action) {
            case Action::kExitCommand:
            case Action::kExitWhileRecording:
                form->ExitProgram();
                break;
            case Action::kCloseBox:
                form->close();
                break;
            case Action::kRecordAgain:
                form->Command(2)->click();
                break;
        }
        // Every action, with either answer, asks once, and only the discard question.
        EXPECT_EQ(questions_, std::vector<std::string>{kDiscardQuestion});
        if (c.action == Action::kRecordAgain) {
            EXPECT_EQ(form->pass().recording(), c.answer);
            if (!c.answer) {
                EXPECT_EQ(ReadFile(ScratchWav()), take) << "the take stays saveable";
            }
        } else if (c.action == Action::kExitWhileRecording) {
            EXPECT_TRUE(form->pass().recording()) << "no goes back to the recording";
            EXPECT_TRUE(form->isVisible());
        } else {
            // For exit and the close box, "no" keeps the window shown and the scratch WAV in
            // place, with save (Command(3)) still enabled. "Yes" hides the window and removes the
            // WAV.
            EXPECT_EQ(form->isVisible(), !c.answer);
            EXPECT_EQ(Exists(ScratchWav()), !c.answer);
            if (!c.answer) {
                EXPECT_TRUE(form->Command(3)->isEnabled());
            }
        }
        // Leaving for good: the next window starts without this one's take.
        questions_.clear();
        // All hooks are replaced by one that answers yes and notes nothing. After the exit,
        // questions_ stays empty and the take is gone.
        Form1::DialogHooks yes;
        yes.yes_no = [](const std::string&) { return true; };
        form->SetDialogHooksForTesting(std::move(yes));
        form->ExitProgram();
    }
}

// Nothing to lose, nothing asked: a saved take, or no take at all.
TEST_F(UnsavedRecordingTest, ASavedTakeLeavesWithoutAQuestion) {
    AddStoredBank("daily", "fruit", StoredWords(2));
    auto form = MakeAnsweringWindow(false);
    OpenBank(*form, "daily", "fruit");
    RecordATake(*form);
    // Command(3) saves through the save hook to out_dir_/saved. The wait for saver().busy() to
    // clear is needed because saving finishes later. Only then does exit have nothing left to ask
    // about.
    form->Command(3)->click();
    ASSERT_TRUE(RunUntil([&] { return !form->saver().busy(); }));
    ASSERT_TRUE(Exists(out_dir_ + "/saved.mp3"));
    form->ExitProgram();
    EXPECT_TRUE(questions_.empty());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(UnsavedRecordingTest, SaveSaysWhenThereIsNothingToSaveOrAnMp3IsBeingMade) {
    AddStoredBank("daily", "fruit", StoredWords(3));
    auto form = MakeAnsweringWindow(true, "quick");
    OpenBank(*form, "daily", "fruit");
    // Without a take, save is still enabled. One click reports "还没有录音。", opens no save dialog, and
    // then disables the button.
    ASSERT_TRUE(form->Command(3)->isEnabled());
    form->Command(3)->click();
    EXPECT_EQ(messages_, QStringList{"还没有录音。"});
    EXPECT_TRUE(asked_filters_.empty()) << "no save dialog for nothing";
    EXPECT_FALSE(form->Command(3)->isEnabled());

    // A take waits; while a quick render runs, neither save nor another render starts.
    RecordATake(*form);
    messages_.clear();
    // The quick render starts at once to out_dir_/quick. While saver().busy(), both the save click
    // and the second quick render each add one kBusySavingText message, hence exactly two copies.
    form->MenuQuickMp3()->trigger();
    ASSERT_TRUE(form->saver().busy());
    form->Command(3)->click();
    form->MenuQuickMp3()->trigger();
    EXPECT_EQ(messages_, QStringList(2, QString::fromUtf8(recording::kBusySavingText.data(),
                                                          recording::kBusySavingText.size())));
    ASSERT_TRUE(RunUntil([&] { return !form->saver().busy(); }));
    EXPECT_TRUE(Exists(out_dir_ + "/quick.mp3"));
}

// A failure to write the MP3 is no encoding failure, and the reason is given in Chinese.
TEST_F(UnsavedRecordingTest, AnMp3ThatCannotBeWrittenIsReportedAsSuch) {
    AddStoredBank("daily", "fruit", StoredWords(1));
    // The name points into a folder that does not exist, so the write fails. The single message
    // must begin with the cannot-save wording.
    auto form = MakeAnsweringWindow(true, "no-such-folder/quick");
    OpenBank(*form, "daily", "fruit");
    form->MenuQuickMp3()->trigger();
    ASSERT_TRUE(RunUntil([&] { return !form->saver().busy(); }));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("无法保存文件：找不到文件或文件夹（"))
        << messages_[0].toStdString();
}

// The quick render narrows the range end to its last word only when it renders.
TEST_F(UnsavedRecordingTest, CancelledQuickMp3LeavesTheRangeBoxesAsTheyWere) {
    std::vector<wordbank::Word> words;
    // With 120 words, the range boxes start at 1 and 120. The save dialog is asked once (one noted
    // filter), cancelled through nullopt, and no render starts.
    for (int i = 1; i <= 120; ++i) words.push_back({i, "w" + std::to_string(i), "", "d", "0"});
    AddStoredBank("daily", "long", words);
    auto form = MakeAnsweringWindow(true, std::nullopt);
    OpenBank(*form, "daily", "long");
    form->MenuQuickMp3()->trigger();
    EXPECT_EQ(asked_filters_.size(), 1u);
    EXPECT_FALSE(form->saver().busy());
    EXPECT_EQ(form->Text1()->text(), "1");
    EXPECT_EQ(form->Text2()->text(), "120");
    EXPECT_FALSE(form->state().mRangeChanged);
}

}  // namespace
}  // namespace lintora::app::testing

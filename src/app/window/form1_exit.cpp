// Leaving the program: the exit command and the close box run the same clean-up.
#include <QCloseEvent>
#include <QCoreApplication>

#include "app/rules/exit_cleanup.h"
#include "app/window/form1.h"
#include "help/tips_dialog.h"
#include "recording/save_recording.h"
#include "sound/sound_recorder.h"

namespace lintora::app {

void Form1::RunCleanupOnce() {
    if (cleaned_up_) return;
    cleaned_up_ = true;
    RememberState();
    // A save in progress completes first, so its scratch files are not deleted under it.
    saver_->FinishNow();
    RunExitCleanup(state_, paths_.sys_dir,
                   [this] { sound::DiscardRecording(recorder_, paths_.sys_dir); });
}

void Form1::ExitProgram() {
    if (!cleaned_up_ && !ConfirmDiscardRecording()) return;
    RunCleanupOnce();
    close();
}

void Form1::closeEvent(QCloseEvent* event) {
    // A recording is not thrown away without asking; "no" goes back to it.
    if (!cleaned_up_ && !ConfirmDiscardRecording()) {
        event->ignore();
        return;
    }
    RunCleanupOnce();
    if (form3_) form3_->close();
    event->accept();  // the close is never cancelled
    QCoreApplication::quit();
}

}  // namespace lintora::app

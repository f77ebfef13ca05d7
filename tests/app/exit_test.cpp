/*
 * Checks that quitting, by the exit command or by closing the window, clears the open bank's
 * marker byte, deletes the two scratch sound files and hides the window. ExitTest adds helpers
 * that create and then check those scratch files in the system folder. Each test builds the banks
 * and scratch files first and then makes the window.
 */
#include <QLabel>

#include "app/rules/exit_cleanup.h"
#include "window_fixture.h"

namespace lintora::app::testing {
namespace {

class ExitTest : public WindowTest {
  protected:
    // Opening each file for writing creates it empty. A failed ASSERT here ends only this helper,
    // not the test that called it.
    void AddScratchFiles() {
        ASSERT_TRUE(MakePrivateFolder(paths_.sys_dir).ok());
        for (const char* name : {kScratchWav, kScratchMp3}) {
            QFile file(QString::fromStdString(paths_.sys_dir) + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // True only when both scratch files are absent. If one file is left, the result is false.
    bool ScratchFilesGone() const {
        const QString dir = QString::fromStdString(paths_.sys_dir);
        return !QFileInfo::exists(dir + "/" + kScratchWav) &&
               !QFileInfo::exists(dir + "/" + kScratchMp3);
    }
};

TEST_F(ExitTest, ExitCommandWithABankOpenClosesItsMarker) {
    const std::string bank = AddBank("cet4", "a.wrd", Words(2));
    AddScratchFiles();
    auto form = MakeWindow();
    Click(*form, Node(*form, "cet4", "a"));
    // Opening the bank sets its marker byte to 1. Exiting must set it back to 0.
    ASSERT_EQ(MarkerByte(bank), 1);
    form->ExitProgram();
    EXPECT_EQ(MarkerByte(bank), 0);
    EXPECT_TRUE(ScratchFilesGone());
    EXPECT_FALSE(form->state().gWordSet.IsOpen());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ExitTest, CloseBoxRunsTheSameCleanUp) {
    const std::string bank = AddBank("cet4", "a.wrd", Words(2));
    AddScratchFiles();
    auto form = MakeWindow();
    form->show();
    Click(*form, Node(*form, "cet4", "a"));
    // The tips dialog is open at close time, so closing must also take down this child window.
    form->OpenTipsDialog();
    form->close();
    EXPECT_EQ(MarkerByte(bank), 0);
    EXPECT_TRUE(ScratchFilesGone());
    // The dialog passes if it was destroyed (null) or is only hidden.
    EXPECT_TRUE(form->tips_dialog() == nullptr || !form->tips_dialog()->isVisible());
}

TEST_F(ExitTest, ExitBeforeAnyBankTouchesNoBank) {
    const std::string bank = AddBank("cet4", "a.wrd", Words(2));
    AddScratchFiles();
    // The bank file is deleted, so the check below catches any exit step that writes a file at the
    // bank's path when no bank was opened.
    QFile::remove(QString::fromStdString(bank));  // nothing may be created in its place
    auto form = MakeWindow();
    form->ExitProgram();
    EXPECT_TRUE(ScratchFilesGone());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(bank)));
}

}  // namespace
}  // namespace lintora::app::testing

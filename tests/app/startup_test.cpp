/*
 * Runs RunStartup over the fixture's paths_ tree and checks several things: what a first start
 * creates and shows, how a tips marker in sys_dir keeps the tips away, and that copy failures of
 * bundled banks and an unopenable remembered bank are reported only once the main window is
 * visible. It also checks that MakePrivateFolder will not take a symbolic link. Each test that
 * checks ordering installs a prompt hook. The hook records the message and, at that same moment,
 * what already exists or is visible.
 */
#include "app/startup/startup.h"

#include <QApplication>
#include <QFileInfo>

#include "app/startup/remembered_state.h"
#include "help/tips_marker.h"
#include "window_fixture.h"

namespace lintora::app::testing {
namespace {

// Adds nothing to WindowTest; it only groups these tests under one name.
class StartupTest : public WindowTest {};

// True only for an existing directory with none of the group or other bits set (read, write or
// execute); a missing path fails isDir and counts as not private.
bool IsPrivate(const std::string& folder) {
    const QFileInfo info(QString::fromStdString(folder));
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    return info.isDir() && (info.permissions() & others) == 0;
}

TEST_F(StartupTest, FirstStartCreatesTheWordFolderAfterTheMessageAndShowsTheTips) {
    // Starts true so the later expectation fails if the hook never runs.
    bool word_dir_existed_at_message = true;
    SetPromptHookForTesting([&](const QString& text) {
        messages_ << text;
        // Evaluated inside the hook, so it records whether the word folder already existed when
        // the message appeared, not after startup finished.
        word_dir_existed_at_message = QFileInfo(WordDir()).exists();
    });

    auto form = RunStartup(paths_, speech_);

    EXPECT_EQ(messages_, QStringList{"词库丢失，请首先下载词库！"});
    EXPECT_FALSE(word_dir_existed_at_message);
    EXPECT_TRUE(QFileInfo(WordDir() + "/新增词库").isDir());
    // Both internal folders must come out with owner-only permissions after a first start.
    EXPECT_TRUE(IsPrivate(paths_.sys_dir));
    EXPECT_TRUE(IsPrivate(paths_.temp_dir));
    EXPECT_EQ(speech_.registered, std::vector<std::string>{"        |        "});
    EXPECT_EQ(speech_.speed, 120);
    ASSERT_NE(form->tips_dialog(), nullptr);
    EXPECT_TRUE(form->tips_dialog()->isVisible());
    EXPECT_TRUE(form->isVisible());
    // The new folder is listed as a folder without banks.
    ASSERT_EQ(form->T1()->topLevelItemCount(), 1);
    EXPECT_EQ(form->T1()->topLevelItem(0)->text(0), "新增词库");
    EXPECT_EQ(form->T1()->topLevelItem(0)->childCount(), 0);
    form->ExitProgram();
}

TEST_F(StartupTest, SecondStartWithTheMarkerShowsOnlyTheMainWindow) {
    // The word folder exists and sys_dir holds the tips marker, so neither the missing-bank
    // message nor the tips should appear.
    QDir().mkpath(WordDir());
    ASSERT_TRUE(MakePrivateFolder(paths_.sys_dir).ok());
    ASSERT_TRUE(help::WriteTipsMarker(paths_.sys_dir).ok());

    auto form = RunStartup(paths_, speech_);

    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(form->tips_dialog(), nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->T1()->topLevelItemCount(), 0);  // an empty word folder: an empty tree
    form->ExitProgram();
}

// Two bundled banks exist as empty files in separate folders. A plain file named like the first
// folder is placed in the word folder, so only that copy can fail and the other should succeed.
TEST_F(StartupTest, ABundledBankThatCannotBeCopiedIsReportedAboveTheShownWindow) {
    const QString bundled = root_.path() + "/bundled";
    QDir().mkpath(bundled + "/基础词汇");
    QDir().mkpath(bundled + "/考试词汇");
    QFile(bundled + "/基础词汇/日常生活.wrd").open(QIODevice::WriteOnly);
    QFile(bundled + "/考试词汇/四级.wrd").open(QIODevice::WriteOnly);
    paths_.bundled_word_dir = bundled.toStdString();
    QDir().mkpath(WordDir());
    QFile in_the_way(WordDir() + "/基础词汇");  // a file where the bank's folder belongs
    ASSERT_TRUE(in_the_way.open(QIODevice::WriteOnly));
    in_the_way.close();
    bool window_shown_at_message = false;
    SetPromptHookForTesting([&](const QString& text) {
        messages_ << text;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<Form1*>(widget) && widget->isVisible()) window_shown_at_message = true;
        }
    });

    // Tips are switched off, so the one message expected is the copy report.
    auto form = RunStartup(paths_, speech_, nullptr, {.show_tips = false});

    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("部分自带词库未能复制到词库文件夹")) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains("基础词汇")) << messages_[0].toStdString();
    // The hook saw a visible Form1 among the top-level widgets, so the report came after the main
    // window was shown.
    EXPECT_TRUE(window_shown_at_message);
    // The bank that could be copied is in the tree.
    EXPECT_TRUE(QFileInfo(WordDir() + "/考试词汇/四级.wrd").isFile());
    form->ExitProgram();
}

// The remembered bank cannot be opened any more: its message comes once the window is up, so
// that it lies above the window rather than behind it.
TEST_F(StartupTest, AStartUpMessageComesAfterTheWindowIsShown) {
    // A bank file with text that is no bank. Remembered state then points startup at it, so
    // reopening it must fail.
    QDir().mkpath(WordDir() + "/daily");
    QFile broken(WordDir() + "/daily/fruit.wrd");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no bank at all\n");
    broken.close();
    ASSERT_TRUE(MakePrivateFolder(paths_.sys_dir).ok());
    ASSERT_TRUE(help::WriteTipsMarker(paths_.sys_dir).ok());
    RememberedState last;
    last.folder = "daily";
    last.bank = "fruit";
    SaveRememberedState(paths_, last);
    bool window_shown_at_message = false;
    SetPromptHookForTesting([&](const QString& text) {
        messages_ << text;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<Form1*>(w) && w->isVisible()) window_shown_at_message = true;
        }
    });

    auto form = RunStartup(paths_, speech_);
    // The message can arrive through the event loop after RunStartup returns. Up to 50 rounds of
    // 10 ms are pumped until one is recorded.
    for (int i = 0; i < 50 && messages_.isEmpty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("无法打开词库")) << messages_[0].toStdString();
    EXPECT_TRUE(window_shown_at_message);
    form->ExitProgram();
}

// MakeWindow alone, without the rest of startup, reports the missing bank and makes the word
// folder empty with no bank subfolders.
TEST_F(StartupTest, LoadWithoutWordFolderCreatesOnlyThatFolder) {
    auto form = MakeWindow();
    EXPECT_EQ(messages_, QStringList{"词库丢失，请首选下载词库！"});
    EXPECT_TRUE(QFileInfo(WordDir()).isDir());
    EXPECT_TRUE(QDir(WordDir()).isEmpty());
    EXPECT_EQ(form->T1()->topLevelItemCount(), 0);
}

// A symbolic link to program_dir must make MakePrivateFolder fail with a message mentioning a
// link, rather than be treated as the folder.
TEST_F(StartupTest, PrivateFolderRefusesALink) {
    const QString target = QString::fromStdString(paths_.program_dir);
    const QString link = root_.path() + "/link";
    ASSERT_TRUE(QFile::link(target, link));
    const Status status = MakePrivateFolder(link.toStdString());
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("link"), std::string::npos);
}

}  // namespace
}  // namespace lintora::app::testing

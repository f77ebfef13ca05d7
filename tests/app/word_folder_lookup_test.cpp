// Where start-up finds the word folder, as the learner meets it: which banks the tree shows and
// which messages appear.

#include <QStandardPaths>

#include "app/startup/startup.h"
#include "common/word_folder.h"
#include "window_fixture.h"

namespace lintora::app::testing {
namespace {

// Folders reads the names of the tree's top-level items. Touch makes an empty file and any folders
// above it.
class WordFolderLookupTest : public WindowTest {
  protected:
    // The tree's top-level folder names.
    static QStringList Folders(Form1& form) {
        QStringList names;
        for (int i = 0; i < form.T1()->topLevelItemCount(); ++i) {
            names << form.T1()->topLevelItem(i)->text(0);
        }
        return names;
    }
    void Touch(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // ASSERT_TRUE inside this void helper ends only the helper, not the calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

// Each case builds a fresh tree with three places. The bundled banks sit under
// install/share/lintora/word, a folder with its own bank sits at given/word/given, and a portable
// bank at bin/word/usb is added only when the case asks for it. The expected folders show the
// first place that applies: given, then portable, then the per-user folder filled from the bundled
// banks. When none applies, no folders appear and two messages are expected.
TEST_F(WordFolderLookupTest, StartUpFindsTheFolderInOrderAndSaysWhenThereIsNone) {
    struct Case {
        const char* what;
        bool given;         // --program-dir names a folder with its own banks
        bool portable;      // a "word" folder beside the program
        bool writable;      // the per-user data folder can be made
        QStringList folders;
        QStringList messages;
    };
    // The two message texts differ and are expected in this order, the first with the start-up
    // name and the second with the load name.
    const QString lost_at_start = "词库丢失，请首先下载词库！";
    const QString lost_at_load = "词库丢失，请首选下载词库！";
    const Case cases[] = {
        {"program dir", true, true, true, {"given"}, {}},
        {"portable folder", false, true, true, {"usb"}, {}},
        {"per-user, filled from the bundled banks", false, false, true,
         {"基础词汇", kNewBanksFolder}, {}},
        {"nothing writable", false, false, false, {}, {lost_at_start, lost_at_load}},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        const QString install = root.path() + "/usr";
        Touch(install + "/share/lintora/word/基础词汇/日常生活.wrd");
        QDir().mkpath(install + "/share/lintora/word/" + kNewBanksFolder);
        QDir().mkpath(install + "/bin");
        Touch(root.path() + "/given/word/given/a.wrd");
        if (c.portable) Touch(install + "/bin/word/usb/b.wrd");
        Touch(root.path() + "/a-file");
        AppPaths paths;
        paths.program_dir = (install + "/bin").toStdString();
        // "a-file" is a plain file, so a data folder beneath it cannot be created. That makes the
        // per-user folder unwritable without changing permissions.
        paths.sys_dir = (root.path() + (c.writable ? "/data" : "/a-file/data")).toStdString();
        paths.temp_dir = (root.path() + "/run/").toStdString();
        // An empty string stands for no --program-dir argument.
        PlaceWordFolder(&paths, c.given ? (root.path() + "/given").toStdString() : "");
        messages_.clear();

        // Tips are turned off so that only the lookup's own messages reach messages_.
        auto form = RunStartup(paths, speech_, nullptr, {.show_tips = false});
        QCoreApplication::processEvents();  // the window's messages follow its showing

        EXPECT_EQ(Folders(*form), c.folders) << c.what;
        EXPECT_EQ(messages_, c.messages) << c.what;
        // The window is closed in each round, before that round's temporary folder is removed.
        form->ExitProgram();
    }
}

// Checks that Qt's per-user location under kApplicationName is the same folder UserDataDir gives.
// The previous application name is put back so later tests see it unchanged.
TEST_F(WordFolderLookupTest, CommandLineToolAgreesOnTheDataFolder) {
    const QString saved = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(kApplicationName);
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toStdString(),
              UserDataDir());
    QCoreApplication::setApplicationName(saved);
}

}  // namespace
}  // namespace lintora::app::testing

// The program started from a terminal: its usage, a display that cannot be opened, a session
// without a runtime folder (su, ssh).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace lintora::app::testing {
namespace {

struct Started {
    int status = -1;
    std::string out, err;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts the program with `env` (arguments of env(1)) and `args`, no input, at most 60 s.
Started Start(const QTemporaryDir& dir, const std::string& env, const std::string& args) {
    const std::string out = dir.filePath("out").toStdString();
    const std::string err = dir.filePath("err").toStdString();
    const std::string command = "env " + env + " timeout 60 " LINTORA_PROGRAM " " + args + " >" +
                                out + " 2>" + err + " </dev/null";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

int Lines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

TEST(ProgramStartTest, UsageAndAMissingDisplayEachGiveAPlainAnswer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string no_display = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";

    const Started help = Start(dir, no_display, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("用法：lintora"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Usage: lintora"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--program-dir DIR"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    const Started none = Start(dir, no_display, "");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(Lines(none.err), 1) << none.err;
    EXPECT_NE(none.err.find("没有图形显示"), std::string::npos) << none.err;
    EXPECT_NE(none.err.find("neither DISPLAY nor WAYLAND_DISPLAY is set"), std::string::npos);

    // An X display that no server answers (the name is unlikely to be taken).
    const Started unopened = Start(dir, no_display + " DISPLAY=:247", "");
    EXPECT_EQ(unopened.status, 1);
    EXPECT_EQ(Lines(unopened.err), 1) << unopened.err;
    EXPECT_NE(unopened.err.find("无法打开显示 :247"), std::string::npos) << unopened.err;
    EXPECT_NE(unopened.err.find("cannot open the display :247"), std::string::npos);

    const Started unknown = Start(dir, "QT_QPA_PLATFORM=offscreen", "--colour");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown option '--colour' (lintora --help lists the options)"),
              std::string::npos)
        << unknown.err;
}

// Under su or ssh there is no XDG_RUNTIME_DIR; the program starts without Qt's note about it.
TEST(ProgramStartTest, NoNoteAboutAMissingRuntimeFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("program/word/新增词库")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("home")));
    const Started run = Start(dir,
                          "-u XDG_RUNTIME_DIR -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=" +
                              dir.filePath("home").toStdString() + " QT_QPA_PLATFORM=offscreen",
                          "--program-dir " + dir.filePath("program").toStdString() +
                              " --startup-time");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace lintora::app::testing

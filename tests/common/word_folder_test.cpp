#include "common/word_folder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "scratch_folder.h"

namespace lintora {
namespace {

namespace fs = std::filesystem;

class WordFolderTest : public testing::ScratchFolderTest {
  protected:
    void Write(const std::string& name, const std::string& bytes) {
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const { return Slurp(Path(name)); }
};

TEST_F(WordFolderTest, LookupOrder) {
    fs::create_directories(dir_ / "given/word");
    fs::create_directories(dir_ / "usb/word");
    fs::create_directories(dir_ / "installed/bin");
    struct Case {
        const char* what;
        std::string given, program, user_data;
        WordFolderKind kind;
        std::string path;
    };
    const Case cases[] = {
        {"a named folder wins over a portable copy", Path("given"), Path("usb"), Path("data"),
         WordFolderKind::kGiven, Path("given/word")},
        {"a named folder need not exist yet", Path("new"), Path("usb"), Path("data"),
         WordFolderKind::kGiven, Path("new/word")},
        {"a portable copy keeps its banks beside the program", "", Path("usb"), Path("data"),
         WordFolderKind::kPortable, Path("usb/word")},
        {"an installed program uses the learner's own folder", "", Path("installed/bin"),
         Path("data"), WordFolderKind::kPerUser, Path("data/word")},
        {"no place at all", "", Path("installed/bin"), "", WordFolderKind::kNone, ""},
    };
    for (const Case& c : cases) {
        const WordFolderChoice choice = ChooseWordFolder({c.given, c.program, c.user_data});
        EXPECT_EQ(choice.kind, c.kind) << c.what;
        EXPECT_EQ(choice.path, c.path) << c.what;
    }
    EXPECT_EQ(fs::weakly_canonical(BundledWordFolder(Path("installed/bin"))),
              dir_ / "installed/share/lintora/word");
}

TEST_F(WordFolderTest, FillCopiesTheBundledBanksOnceAndNeverReplacesOne) {
    Write("bundled/基础词汇/日常生活.wrd", "daily");
    Write("bundled/基础词汇/学校.wrd", "school");
    Write("bundled/基础词汇/readme.txt", "not a bank");
    fs::create_directories(dir_ / "bundled" / kNewBanksFolder);
    const std::string word = Path("data/word");

    ASSERT_TRUE(FillWordFolder(word, Path("bundled")).ok());
    EXPECT_EQ(Read("data/word/基础词汇/日常生活.wrd"), "daily");
    EXPECT_EQ(Read("data/word/基础词汇/学校.wrd"), "school");
    EXPECT_TRUE(fs::is_directory(fs::path(word) / kNewBanksFolder));
    EXPECT_FALSE(fs::exists(dir_ / "data/word/基础词汇/日常生活.wrd.part"));

    // The learner marks one bank, deletes another; an update brings a new bank and a changed
    // copy of the marked one.
    Write("data/word/基础词汇/日常生活.wrd", "daily, marked");
    fs::remove(dir_ / "data/word/基础词汇/学校.wrd");
    Write("bundled/基础词汇/日常生活.wrd", "daily, new edition");
    Write("bundled/考试词汇/四级.wrd", "cet4");
    ASSERT_TRUE(FillWordFolder(word, Path("bundled")).ok());
    EXPECT_EQ(Read("data/word/基础词汇/日常生活.wrd"), "daily, marked");
    EXPECT_FALSE(fs::exists(dir_ / "data/word/基础词汇/学校.wrd"));
    EXPECT_EQ(Read("data/word/考试词汇/四级.wrd"), "cet4");
    // A bank the learner put there under a bundled bank's name is the learner's.
    Write("data2/word/考试词汇/四级.wrd", "mine");
    ASSERT_TRUE(FillWordFolder(Path("data2/word"), Path("bundled")).ok());
    EXPECT_EQ(Read("data2/word/考试词汇/四级.wrd"), "mine");
}

TEST_F(WordFolderTest, AWordFolderDeletedToStartAfreshIsFilledWhole) {
    Write("bundled/基础词汇/日常生活.wrd", "daily");
    Write("bundled/基础词汇/学校.wrd", "school");
    fs::create_directories(dir_ / "bundled" / kNewBanksFolder);
    const std::string word = Path("data/word");
    ASSERT_TRUE(FillWordFolder(word, Path("bundled")).ok());
    fs::remove(dir_ / "data/word/基础词汇/学校.wrd");
    ASSERT_TRUE(FillWordFolder(word, Path("bundled")).ok());
    EXPECT_FALSE(fs::exists(dir_ / "data/word/基础词汇/学校.wrd")) << "a deleted bank stays away";

    fs::remove_all(word);
    ASSERT_TRUE(FillWordFolder(word, Path("bundled")).ok());
    EXPECT_EQ(Read("data/word/基础词汇/日常生活.wrd"), "daily");
    EXPECT_EQ(Read("data/word/基础词汇/学校.wrd"), "school");
    EXPECT_TRUE(fs::is_directory(fs::path(word) / kNewBanksFolder));
    // From then on the fresh list counts: a bank deleted now stays away again.
    fs::remove(dir_ / "data/word/基础词汇/学校.wrd");
    ASSERT_TRUE(FillWordFolder(word, Path("bundled")).ok());
    EXPECT_FALSE(fs::exists(dir_ / "data/word/基础词汇/学校.wrd"));
}

// Runs `fill` in a child process started with the others at the same moment (when `go` is
// closed); the child's exit status is 0 when `fill` returned true.
pid_t StartChild(int go[2], const std::function<bool()>& fill) {
    const pid_t child = ::fork();
    if (child == 0) {
        char byte;
        ::close(go[1]);
        (void)!::read(go[0], &byte, 1);
        ::_exit(fill() ? 0 : 1);
    }
    return child;
}

bool ExitedWithZero(pid_t child) {
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(WordFolderTest, ACopyThatFailsNamesTheSystemsReasonAndTheOthersAreCopied) {
    Write("bundled/基础词汇/日常生活.wrd", std::string(64 << 10, 'd'));
    Write("bundled/考试词汇/四级.wrd", "cet4");
    // A file-size limit makes the big bank's copy fail (root too meets it), in a child so the
    // limit stays there; the child hands the message back through a file.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const std::string word = Path("data/word"), message = Path("message");
    const pid_t child = StartChild(go, [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{32 << 10, 32 << 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const Status status = FillWordFolder(word, Path("bundled"));
        std::ofstream(message) << status.message();
        return status.ok();
    });
    ::close(go[0]);
    ::close(go[1]);
    EXPECT_FALSE(ExitedWithZero(child));
    const std::string text = Read("message");
    // The copy's own error ("Input/output error" as the library reports a cut-short copy), not
    // that of the clean-up after it.
    EXPECT_NE(text.find("日常生活.wrd: cannot copy the bank: "), std::string::npos) << text;
    EXPECT_EQ(text.find("Success"), std::string::npos) << text;
    EXPECT_EQ(Read("data/word/考试词汇/四级.wrd"), "cet4");
    EXPECT_FALSE(fs::exists(dir_ / "data/word/基础词汇/日常生活.wrd"));

    // The next fill brings the bank that failed.
    ASSERT_TRUE(FillWordFolder(word, Path("bundled")).ok());
    EXPECT_EQ(Read("data/word/基础词汇/日常生活.wrd"), std::string(64 << 10, 'd'));
}

// Two first starts at once (two processes) into one folder: each finds every bank complete
// when its fill returns, every bank has its name only and no temporary file stays behind.
// Banks of a few megabytes keep the copies busy long enough for the two to overlap.
TEST_F(WordFolderTest, TwoFillsAtOnceEndWithEveryBankComplete) {
    std::vector<std::pair<std::string, std::string>> banks;
    for (int i = 0; i < 6; ++i) {
        std::string bytes(3 << 20, '\0');
        for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>((k * 31 + i) % 251);
        const std::string name = (i % 2 ? "基础词汇/" : "考试词汇/") + std::to_string(i) + ".wrd";
        Write("bundled/" + name, bytes);
        banks.emplace_back(name, bytes);
    }
    for (int round = 0; round < 4; ++round) {
        const std::string word = Path("data" + std::to_string(round) + "/word");
        auto fill_and_check = [&] {
            if (!FillWordFolder(word, Path("bundled")).ok()) return false;
            for (const auto& [name, bytes] : banks) {
                if (Slurp(word + "/" + name) != bytes) return false;
            }
            return true;
        };
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        const pid_t first = StartChild(go, fill_and_check);
        const pid_t second = StartChild(go, fill_and_check);
        ::close(go[0]);
        ::close(go[1]);
        EXPECT_TRUE(ExitedWithZero(first)) << "round " << round;
        EXPECT_TRUE(ExitedWithZero(second)) << "round " << round;
        for (const auto& [name, bytes] : banks) {
            EXPECT_TRUE(Slurp(word + "/" + name) == bytes) << name << " in round " << round;
        }
        for (const auto& entry : fs::recursive_directory_iterator(word)) {
            EXPECT_EQ(entry.path().filename().string().find("tmp"), std::string::npos)
                << entry.path();
        }
    }
}

TEST_F(WordFolderTest, FillWithoutBundleDoesNothingAndAnUnmakeableFolderFails) {
    ASSERT_TRUE(FillWordFolder(Path("data/word"), Path("no-bundle")).ok());
    EXPECT_FALSE(fs::exists(dir_ / "data"));

    Write("bundled/a/b.wrd", "b");
    Write("file", "a file, not a folder");
    const Status status = FillWordFolder(Path("file/data/word"), Path("bundled"));
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find(Path("file/data/word")), std::string::npos);
}

TEST(UserDataDirTest, FollowsTheDesktopsDataFolder) {
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string saved_value = saved ? saved : "";
    ::setenv("HOME", "/home/learner", 1);
    ::setenv("XDG_DATA_HOME", "/data/learner", 1);
    EXPECT_EQ(UserDataDir(), "/data/learner/LintoraStudy");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(UserDataDir(), "/home/learner/.local/share/LintoraStudy");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDataDir(), "/home/learner/.local/share/LintoraStudy");
    ::setenv("HOME", home.c_str(), 1);
    if (saved) ::setenv("XDG_DATA_HOME", saved_value.c_str(), 1);
}

}  // namespace
}  // namespace lintora

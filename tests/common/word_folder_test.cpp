#include "common/word_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

#include "common/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/file_attributes.h"
#include "scratch_folder.h"

namespace lintora {
namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public testing::ScratchFolderTest {
  protected:
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const { return Slurp(Path(name)); }
};

// Targets that must not be replaced: each is refused before anything is written, and the folder
// holds afterwards exactly what it held before.
TEST_F(FileReplaceTest, TargetsThatMayNotBeReplacedAreRefusedAndLeftAsTheyAre) {
    Put("locked.txt", "old");
    ASSERT_EQ(::chmod(Path("locked.txt").c_str(), 0444), 0);
    fs::create_directory(Path("folder.txt"));
    ASSERT_EQ(::mkfifo(Path("pipe.txt").c_str(), 0644), 0);
    struct Case {
        std::string name;
        std::string message;  // part of the error
    };
    const Case cases[] = {{"locked.txt", "Permission denied"},
                          {"folder.txt", "Is a directory"},
                          {"pipe.txt", "not a regular file"}};
    const std::vector<std::string> before = Entries();
    for (const Case& c : cases) {
        int error = -1;
        const Status s = ReplaceFile(Path(c.name), "new", &error);
        EXPECT_FALSE(s.ok()) << c.name;
        EXPECT_NE(s.message().find(c.message), std::string::npos) << s.ToString();
        EXPECT_NE(s.message().find(Path(c.name)), std::string::npos) << s.ToString();
        if (c.name == "locked.txt") {
            EXPECT_EQ(error, EACCES);
        }
    }
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(Read("locked.txt"), "old");
    FileAttributes attrs;
    ASSERT_TRUE(ReadFileAttributes(Path("locked.txt"), &attrs).ok());
    EXPECT_EQ(attrs.permissions, 0444u);
}

TEST_F(FileReplaceTest, GroupIsPutInPlaceOnlyWhenEveryFileCanBe) {
    Put("b.mp3", "old sound");
    fs::create_directory(Path("b.lrc"));  // the lyrics cannot go here
    {
        FileGroupWriter pair;
        ASSERT_TRUE(pair.Stage(Path("b.mp3"), "new sound").ok());
        EXPECT_FALSE(pair.Stage(Path("b.lrc"), "lyrics").ok());
    }
    EXPECT_EQ(Read("b.mp3"), "old sound");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"b.lrc", "b.mp3"}));

    fs::remove(Path("b.lrc"));
    FileGroupWriter pair;
    ASSERT_TRUE(pair.Stage(Path("b.mp3"), "new sound").ok());
    ASSERT_TRUE(pair.Stage(Path("b.lrc"), "lyrics").ok());
    // Until the commit the old files are what a reader sees.
    EXPECT_EQ(Read("b.mp3"), "old sound");
    EXPECT_FALSE(fs::exists(Path("b.lrc")));
    ASSERT_TRUE(pair.Commit().ok());
    EXPECT_EQ(Read("b.mp3"), "new sound");
    EXPECT_EQ(Read("b.lrc"), "lyrics");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"b.lrc", "b.mp3"}));
}

TEST_F(FileReplaceTest, FailedCommitGivesBackTheFilesAlreadyReplaced) {
    Put("c.mp3", "old sound");
    FileGroupWriter pair;
    ASSERT_TRUE(pair.Stage(Path("c.mp3"), "new sound").ok());
    ASSERT_TRUE(pair.Stage(Path("c.lrc"), "lyrics").ok());
    // Something takes the lyrics' place between writing and committing.
    fs::create_directories(Path("c.lrc/inside"));
    EXPECT_FALSE(pair.Commit().ok());
    EXPECT_EQ(Read("c.mp3"), "old sound");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"c.lrc", "c.mp3"}));

    // A pair of new files: the one already placed goes again.
    fs::remove_all(Path("c.lrc"));
    fs::remove(Path("c.mp3"));
    FileGroupWriter fresh;
    ASSERT_TRUE(fresh.Stage(Path("c.mp3"), "new sound").ok());
    ASSERT_TRUE(fresh.Stage(Path("c.lrc"), "lyrics").ok());
    fs::create_directories(Path("c.lrc/inside"));
    EXPECT_FALSE(fresh.Commit().ok());
    EXPECT_EQ(Entries(), std::vector<std::string>{"c.lrc"});
}

TEST_F(FileReplaceTest, TemporariesOfProcessesThatNoLongerRunAreRemovedAtTheNextWrite) {
    // A process id that surely ran and ended: a child that has been waited for.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getppid());
    Put(".list.txt.tmp-" + dead + "-0", "stale");
    Put(".b.mp3.tmp-" + dead + "-17", "stale");
    Put(".list.txt.tmp-" + alive + "-3", "another writer's work");
    Put(".tmp-" + dead + "-1", "not a name this rule makes");
    Put("notes.tmp-" + dead + "-1", "the learner's own file");

    ASSERT_TRUE(ReplaceFile(Path("list.txt"), "words").ok());
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{".list.txt.tmp-" + alive + "-3", ".tmp-" + dead + "-1",
                                        "list.txt", "notes.tmp-" + dead + "-1"}));
}

TEST_F(FileReplaceTest, MoveKeepsTheRuleAndDropsTheSource) {
    Put("scratch.mp3", "sound");
    Put("locked.mp3", "old");
    ASSERT_EQ(::chmod(Path("locked.mp3").c_str(), 0444), 0);
    EXPECT_FALSE(MoveFileReplacing(Path("scratch.mp3"), Path("locked.mp3")).ok());
    EXPECT_EQ(Read("locked.mp3"), "old");
    EXPECT_EQ(Read("scratch.mp3"), "sound");

    ASSERT_TRUE(MoveFileReplacing(Path("scratch.mp3"), Path("saved.mp3")).ok());
    EXPECT_EQ(Read("saved.mp3"), "sound");
    EXPECT_FALSE(fs::exists(Path("scratch.mp3")));
}

}  // namespace
}  // namespace lintora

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

TEST_F(FileReplaceTest, OnlyOurOwnTemporariesOfEndedProcessesAreRemovedAtTheNextWrite) {
    // A process id that surely ran and ended: a child that has been waited for.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getppid());
    Put(".list.txt.lintora-tmp-" + dead + "-0", "stale");
    Put(".b.mp3.lintora-tmp-" + dead + "-17", "stale");
    Put(".list.txt.lintora-tmp-" + alive + "-3", "another writer's work");
    Put(".lintora-tmp-" + dead + "-1", "not a name this rule makes");
    Put(".notes.txt.tmp-" + dead + "-1", "another program's temporary file");
    Put("notes.lintora-tmp-" + dead + "-1", "the learner's own file");

    ASSERT_TRUE(ReplaceFile(Path("list.txt"), "words").ok());
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{".lintora-tmp-" + dead + "-1",
                                        ".list.txt.lintora-tmp-" + alive + "-3",
                                        ".notes.txt.tmp-" + dead + "-1", "list.txt",
                                        "notes.lintora-tmp-" + dead + "-1"}));
}

// A link (a player's folder, a synced folder) stays a link: the file it points to gets the new
// contents, written beside it in its own folder.
TEST_F(FileReplaceTest, ALinkStaysALinkAndItsFileIsReplaced) {
    fs::create_directories(Path("player"));
    Put("player/b.lrc", "old");
    fs::create_symlink("player/b.lrc", Path("b.lrc"));          // relative
    fs::create_symlink(Path("b.lrc"), Path("chain.lrc"));       // a link to the link
    fs::create_symlink(Path("player/new.lrc"), Path("new.lrc"));  // dangling: made there
    ASSERT_TRUE(ReplaceFile(Path("b.lrc"), "one").ok());
    EXPECT_EQ(Read("player/b.lrc"), "one");
    ASSERT_TRUE(ReplaceFile(Path("chain.lrc"), "two").ok());
    EXPECT_EQ(Read("player/b.lrc"), "two");
    ASSERT_TRUE(ReplaceFile(Path("new.lrc"), "three").ok());
    EXPECT_EQ(Read("player/new.lrc"), "three");
    for (const char* link : {"b.lrc", "chain.lrc", "new.lrc"}) {
        EXPECT_TRUE(fs::is_symlink(Path(link))) << link;
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{"b.lrc", "chain.lrc", "new.lrc", "player"}));
    fs::create_symlink(Path("loop.lrc"), Path("loop.lrc"));
    EXPECT_FALSE(ReplaceFile(Path("loop.lrc"), "x").ok());
    EXPECT_TRUE(fs::is_symlink(Path("loop.lrc")));
}

// While a file is an input of this process, no writer replaces it under any of its names: the
// same path, a hard link, a symbolic link from another folder.
TEST_F(FileReplaceTest, AnInputFileIsNeverReplacedByAnyOfItsNames) {
    Put("bank.wrd", "the bank");
    fs::create_directories(Path("other"));
    fs::create_hard_link(Path("bank.wrd"), Path("other/hard.wrd"));
    fs::create_symlink(Path("bank.wrd"), Path("other/soft.csv"));
    {
        const InputFile input(Path("bank.wrd"));
        for (const char* name : {"bank.wrd", "other/hard.wrd", "other/soft.csv"}) {
            const Status s = ReplaceFile(Path(name), "a word list");
            EXPECT_TRUE(s.IsInvalidArgument()) << name << ": " << s.ToString();
            EXPECT_NE(s.message().find(Path("bank.wrd")), std::string::npos) << s.message();
            EXPECT_EQ(s.message().find('\n'), std::string::npos);
            FileGroupWriter pair;
            EXPECT_TRUE(pair.Stage(Path("fine.mp3"), "sound").ok());
            EXPECT_FALSE(pair.Stage(Path(name), "lyrics").ok()) << name;
        }
        EXPECT_EQ(Read("bank.wrd"), "the bank");
        EXPECT_FALSE(fs::exists(Path("fine.mp3")));
    }
    ASSERT_TRUE(ReplaceFile(Path("other/soft.csv"), "a word list").ok());
    EXPECT_EQ(Read("bank.wrd"), "a word list");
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

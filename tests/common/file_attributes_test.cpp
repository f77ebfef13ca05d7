/*
 * Checks the file functions' handling of permissions, times, owner and failure inside a fresh
 * scratch folder per test. ReplaceFile writes each file, ReadFileAttributes and
 * ApplyFileAttributes read and set its metadata, and Entries then shows that no temporary file was
 * left. Failures are checked for their kind, for the path in the message and for an untouched
 * folder.
 */
#include "common/file_attributes.h"
#include "common/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "scratch_folder.h"

namespace lintora {
namespace {

namespace fs = std::filesystem;

using FileAttributesTest = testing::ScratchFolderTest;

TEST_F(FileAttributesTest, NewFileIsCreatedWithDefaultPermissionsAndNoLeftovers) {
    const std::string path = Path("a.txt");
    ASSERT_TRUE(ReplaceFile(path, "hello").ok());
    EXPECT_EQ(Slurp(path), "hello");
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.txt"});

    // The umask can only be read by setting it, so it is set to 0 and restored at once; with a
    // mask of 022 the expected bits are 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    FileAttributes attrs;
    ASSERT_TRUE(ReadFileAttributes(path, &attrs).ok());
    EXPECT_EQ(attrs.permissions, 0666u & ~mask);
}

// A replaced file is a new file: it gets the time of its writing, as one written where none was
// (so that copy-if-newer tools take it), and keeps only the permission bits and owner of the
// file it replaces.
TEST_F(FileAttributesTest, ReplacedFileKeepsItsPermissionBitsAndGetsTheTimeOfItsWriting) {
    const std::string path = Path("card.jpg");
    ASSERT_TRUE(ReplaceFile(path, "old").ok());
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    FileAttributes set;
    set.permissions = 0640;
    // Times set far in the past (seconds 1000000000 and 1100000000) make any later writing compare
    // as strictly newer.
    set.access = {1000000000, 123456789};
    set.modification = {1100000000, 987654321};
    ASSERT_TRUE(ApplyFileAttributes(path, set).ok());

    ASSERT_TRUE(ReplaceFile(path, "new contents").ok());
    FileAttributes after;
    ASSERT_TRUE(ReadFileAttributes(path, &after).ok());
    EXPECT_EQ(after.permissions, 0640u);
    EXPECT_GT(after.modification.seconds, set.modification.seconds);
    EXPECT_EQ(Slurp(path), "new contents");
    // The replaced file belongs to the effective user running the test.
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());

    // A file written where none was also gets a time later than the old one set above.
    const std::string fresh = Path("fresh.jpg");
    ASSERT_TRUE(ReplaceFile(fresh, "plain").ok());
    ASSERT_TRUE(ReadFileAttributes(fresh, &after).ok());
    EXPECT_GT(after.modification.seconds, set.modification.seconds);
}

TEST_F(FileAttributesTest, ReadOnlyFileIsRefusedAndLeftUntouched) {
    const std::string path = Path("locked.jpg");
    ASSERT_TRUE(ReplaceFile(path, "keep me").ok());
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    FileAttributes attrs;
    ASSERT_TRUE(ReadFileAttributes(path, &attrs).ok());
    EXPECT_TRUE(attrs.read_only);

    // The refusal carries the system's reason and the path, keeps the old contents and leaves only
    // the original name in the folder.
    const Status s = ReplaceFile(path, "overwritten");
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("Permission denied"), std::string::npos) << s.ToString();
    EXPECT_NE(s.message().find(path), std::string::npos);
    EXPECT_EQ(Slurp(path), "keep me");
    EXPECT_EQ(Entries(), std::vector<std::string>{"locked.jpg"});
}

TEST_F(FileAttributesTest, MissingFolderFailsWithoutCreatingAnything) {
    const std::string path = Path("no/such/folder/x.txt");
    const Status s = ReplaceFile(path, "x");
    EXPECT_TRUE(s.IsNotFound()) << s.ToString();
    EXPECT_NE(s.message().find(path), std::string::npos);
    EXPECT_TRUE(Entries().empty());

    FileAttributes attrs;
    EXPECT_TRUE(ReadFileAttributes(path, &attrs).IsNotFound());
    EXPECT_FALSE(FileExists(path));
    // FileExists is false for a folder: dir_ is a directory but not a file.
    EXPECT_TRUE(IsDirectory(dir_.string()));
    EXPECT_FALSE(FileExists(dir_.string()));
}

TEST_F(FileAttributesTest, FailedRenameKeepsOldFileAndRemovesTemporary) {
    // A folder in the file's place cannot be replaced by a file.
    const std::string path = Path("taken");
    fs::create_directories(path + "/inside");
    const Status s = ReplaceFile(path, "x");
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(IsDirectory(path));
    EXPECT_EQ(Entries(), std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace lintora

/*
 * Checks how the word folder is listed as folders of banks: only direct subfolders appear, each
 * with the regular files in it that match the bank pattern. Folders and banks are sorted
 * case-insensitively, with Chinese names after Latin ones in pinyin order. The last test covers
 * how a file name becomes a node's text and which names count as banks.
 */
#include "wordbank/bank_tree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace lintora::wordbank {
namespace {

namespace fs = std::filesystem;

class BankTreeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random seed and the test name keep each test's tree apart from other tests and runs.
        root_ =
            fs::temp_directory_path() /
            ("bank_tree_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Creates any missing parent folders, then a one-byte file.
    void Touch(const fs::path& relative) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << "x";
    }

    fs::path root_;
};

TEST_F(BankTreeTest, ListsSortedFoldersAndTheirBanks) {
    Touch("小学/b.wrd");
    Touch("小学/A.wrd");
    // The pattern matches the upper-case extension, but the text keeps it, since only the exact
    // lower-case ".wrd" is removed.
    Touch("小学/c.WRD");      // upper-case extension: listed, text keeps it
    Touch("小学/notes.txt");  // not a bank
    Touch("cet4/unit1.wrd");
    Touch("cet4/deeper/x.wrd");  // deeper folders are not listed
    Touch("loose.wrd");          // banks directly in the word folder are not listed
    // Named like banks but no files: never offered.
    fs::create_directories(root_ / "cet4" / "folder.wrd");
    ASSERT_EQ(::mkfifo((root_ / "cet4" / "pipe.wrd").c_str(), 0644), 0);
    fs::create_directories(root_ / "新增词库");
    fs::create_directories(root_ / "Beta");

    const auto tree = ListBankTree(root_.string());
    ASSERT_EQ(tree.size(), 4u);
    EXPECT_EQ(tree[0].name, "Beta");
    // Empty folders are listed too, with no banks.
    EXPECT_TRUE(tree[0].banks.empty());
    EXPECT_EQ(tree[1].name, "cet4");
    EXPECT_EQ(tree[1].banks, std::vector<std::string>{"unit1"});
    EXPECT_EQ(tree[2].name, "小学");
    EXPECT_EQ(tree[2].banks, (std::vector<std::string>{"A", "b", "c.WRD"}));
    EXPECT_EQ(tree[3].name, "新增词库");
    EXPECT_TRUE(tree[3].banks.empty());
}

TEST_F(BankTreeTest, ChineseNamesFollowTheirPinyinAfterLatinNames) {
    for (const char* folder : {"小学", "高中", "初中", "四级", "六级", "Zeta", "beta"}) {
        fs::create_directories(root_ / folder);
    }
    Touch("初中/第二册.wrd");
    Touch("初中/第一册.wrd");
    Touch("初中/Unit.wrd");

    std::vector<std::string> names;
    const auto tree = ListBankTree(root_.string());
    for (const auto& folder : tree) names.push_back(folder.name);
    // "beta" comes before "Zeta", so case is ignored.
    EXPECT_EQ(names,
              (std::vector<std::string>{"beta", "Zeta", "初中", "高中", "六级", "四级", "小学"}));
    ASSERT_EQ(tree[2].name, "初中");
    // By pinyin, 第二册 (er) comes before 第一册 (yi).
    EXPECT_EQ(tree[2].banks, (std::vector<std::string>{"Unit", "第二册", "第一册"}));
}

TEST_F(BankTreeTest, MissingWordFolderGivesAnEmptyTree) {
    EXPECT_TRUE(ListBankTree((root_ / "absent").string()).empty());
}

TEST(BankNodeTextTest, RemovesEveryExactExtensionInOnePass) {
    EXPECT_EQ(BankNodeText("unit1.wrd"), "unit1");
    EXPECT_EQ(BankNodeText("a.wrd.wrd"), "a");
    EXPECT_EQ(BankNodeText("my.wrdbank.wrd"), "mybank");
    // Each ".wrd" is removed once, without going over the result again: removing the one in
    // "a..wrdwrd" leaves "a.wrd", which stays.
    EXPECT_EQ(BankNodeText("a..wrdwrd"), "a.wrd");
    EXPECT_EQ(BankNodeText("B.WRD"), "B.WRD");
    EXPECT_TRUE(MatchesBankPattern("x.WrD"));
    EXPECT_FALSE(MatchesBankPattern("x.wrdx"));
    EXPECT_FALSE(MatchesBankPattern("wrd"));
}

}  // namespace
}  // namespace lintora::wordbank

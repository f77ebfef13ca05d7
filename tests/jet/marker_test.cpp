/*
 * Tests WriteMarkerByte, which sets the byte at offset 1 of a Jet 4.0 file. The value is flipped
 * back and forth on a copied fixture, and every other byte and the file size must stay as they
 * were while the file still opens. A missing file, a one-byte file and headers that differ from a
 * Jet 4 one must all be refused and left untouched.
 */
#include "jet/update/marker.h"

#include <gtest/gtest.h>

#include "jet/database.h"
#include "jet_test_util.h"

namespace lintora::jet {
namespace {

TEST(MarkerTest, WritesOnlyTheByteAtOffsetOne) {
    SKIP_WITHOUT_FIXTURES();
    const std::string path = testing::CopyFixture("jet4-chinese-users-5col.mdb");
    const std::string original = testing::ReadFile(path);
    // The fixture starts with 1 there, so writing 0 first is a real change.
    ASSERT_EQ(original[1], 1);
    // The sequence 0, 1, 0 covers clearing, setting and clearing again.
    for (uint8_t value : {0, 1, 0}) {
        ASSERT_TRUE(WriteMarkerByte(path, value).ok());
        const std::string now = testing::ReadFile(path);
        ASSERT_EQ(now.size(), original.size());
        EXPECT_EQ(static_cast<uint8_t>(now[1]), value);
        EXPECT_EQ(now.substr(2), original.substr(2));
        EXPECT_EQ(now[0], original[0]);
        std::unique_ptr<Database> db;  // still a valid database either way
        EXPECT_TRUE(Database::Open(path, Database::Mode::kReadOnly, &db).ok());
    }
}

TEST(MarkerTest, NeverCreatesOrExtendsAFile) {
    const auto dir = testing::ScratchDir();
    const auto missing = dir / "gone.wrd";
    Status s = WriteMarkerByte(missing.string(), 1);
    EXPECT_TRUE(s.IsNotFound()) << s.ToString();
    EXPECT_NE(s.message().find("gone.wrd"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(missing));

    const auto tiny = dir / "tiny.wrd";
    testing::WriteFile(tiny, "x");
    EXPECT_FALSE(WriteMarkerByte(tiny.string(), 1).ok());
    EXPECT_EQ(testing::ReadFile(tiny), "x");
}

// Only a Jet 4.0 database has a marker byte: any other file keeps every byte.
TEST(MarkerTest, FilesThatAreNoJet4DatabaseAreLeftAlone) {
    const auto dir = testing::ScratchDir();
    // 64 zero bytes with a 16-byte "Standard Jet DB" signature, including its NUL, at offset 4,
    // and byte 0x14 set to 1. The variants named jet3 and accdb set byte 0x14 to 0 and 2.
    std::string jet4(64, '\0');
    jet4.replace(4, 16, std::string("Standard Jet DB", 16));
    jet4[0x14] = 1;
    std::string jet3 = jet4;
    jet3[0x14] = 0;
    std::string accdb = jet4;
    accdb[0x14] = 2;
    std::string misplaced = jet4;
    misplaced[0] = 'x';
    const std::pair<const char*, std::string> others[] = {
        {"text", "4 words, one a line\n"}, {"jet3", jet3}, {"accdb", accdb},
        {"misplaced", misplaced},           {"cut", jet4.substr(0, 0x12)},
    };
    for (const auto& [name, bytes] : others) {
        SCOPED_TRACE(name);
        const auto path = dir / (std::string(name) + ".wrd");
        testing::WriteFile(path, bytes);
        // Writing 0 must be NotSupported; writing 1 only has to fail. Either way the bytes must
        // not change.
        EXPECT_TRUE(WriteMarkerByte(path.string(), 0).IsNotSupported());
        EXPECT_FALSE(WriteMarkerByte(path.string(), 1).ok());
        EXPECT_EQ(testing::ReadFile(path), bytes);
    }
    // The unchanged jet4 header is accepted, so each refusal above comes from its one difference.
    const auto bank = dir / "bank.wrd";
    testing::WriteFile(bank, jet4);
    ASSERT_TRUE(WriteMarkerByte(bank.string(), 0).ok());
    EXPECT_EQ(testing::ReadFile(bank)[1], '\0');
}

}  // namespace
}  // namespace lintora::jet

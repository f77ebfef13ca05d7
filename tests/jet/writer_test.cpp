// The writer's own rules: what it refuses, how it treats existing files, and the layout
// details that independent readers do not check but the Jet engine relies on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "jet/format/jet_format.h"
#include "jet/create/jet_writer.h"
#include "jet/format/rc4.h"
#include "jet_test_util.h"

namespace lintora::jet {
namespace {

using testing::ReadFile;
using testing::ScratchDir;
using testing::WriteFile;

// The Text size of 5 is small, so a six-character value is enough to overflow it.
TableSchema TestSchema() {
    return {
        "devavozuz",
        {{"序号", ColumnKind::kLong}, {"单词", ColumnKind::kText, 5}, {"释义", ColumnKind::kMemo}}};
}

// Reads a little-endian 16-bit value at byte offset `at`. The bytes at `at` and `at + 1` must both
// lie within `b`.
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}
// Low half first: bytes 01 00 02 00 give 0x00020001.
uint32_t U32(const std::string& b, size_t at) {
    return U16(b, at) | uint32_t{U16(b, at + 2)} << 16;
}

// Each case must be refused with InvalidArgument, and the message must contain the fragment. The
// output string still reading "untouched" shows nothing is written on refusal. Row numbers in
// messages start at 1.
TEST(WriterInput, RefusesWhatCannotBeStored) {
    struct Case {
        const char* what;
        TableSchema schema;
        std::vector<WriterRow> rows;
        const char* message_part;
    };
    // The explicit length 3 keeps the embedded NUL; built from the literal alone, the string would
    // end at "a".
    const std::string nul_text("a\0b", 3);
    // Length is counted in UTF-16 units, so three characters beyond the basic plane count as 3 × 2
    // = 6 against the limit of 5. Column names clash regardless of case, as "Word" and "WORD"
    // show.
    const std::vector<Case> cases = {
        {"too many values", TestSchema(), {{1, "a", "m", "extra"}}, "row 1 has 4 values"},
        {"too few values", TestSchema(), {{1, "a", "m"}, {2}}, "row 2 has 1 values"},
        {"text for a Long", TestSchema(), {{"1", "a", "m"}}, "needs a number"},
        {"number for Text", TestSchema(), {{1, 7, "m"}}, "needs text"},
        {"text too long", TestSchema(), {{1, "abcdef", "m"}}, "6 characters, more than the column's 5"},
        {"too long in UTF-16 units", TestSchema(), {{1, "𝄞𝄞𝄞", "m"}}, "6 characters"},
        {"invalid UTF-8", TestSchema(), {{1, std::string("\xC3("), "m"}}, "malformed UTF-8"},
        {"truncated UTF-8", TestSchema(), {{1, "a", std::string("\xE4\xB8")}}, "truncated UTF-8"},
        {"NUL character", TestSchema(), {{1, nul_text, "m"}}, "NUL character"},
        {"empty table name", {"", TestSchema().columns}, {}, "empty name"},
        {"bracket in name", {"a[b]", TestSchema().columns}, {}, "not allowed"},
        {"name over 64", {std::string(65, 't'), TestSchema().columns}, {}, "longer than 64"},
        {"no columns", {"t", {}}, {}, "1 to 255 columns"},
        {"duplicate column",
         {"t", {{"Word", ColumnKind::kLong}, {"WORD", ColumnKind::kMemo}}},
         {},
         "appears twice"},
        {"Text(0)", {"t", {{"w", ColumnKind::kText, 0}}}, {}, "Text size must be 1 to 255"},
        {"Text(256)", {"t", {{"w", ColumnKind::kText, 256}}}, {}, "Text size must be 1 to 255"},
    };
    for (const Case& c : cases) {
        std::string bytes = "untouched";
        Status s = BuildDatabase(c.schema, c.rows, &bytes);
        EXPECT_TRUE(s.IsInvalidArgument()) << c.what << ": " << s.ToString();
        EXPECT_NE(s.message().find(c.message_part), std::string::npos)
            << c.what << ": " << s.message();
        EXPECT_EQ(bytes, "untouched") << c.what;
    }
}

TEST(WriterInput, RowsTooWideForAPage) {
    TableSchema wide{"t", {}};
    std::vector<WriterRow> rows(1);
    for (int i = 0; i < 20; ++i) {
        wide.columns.push_back({"c" + std::to_string(i), ColumnKind::kText, 255});
        // The twenty values come to 20 × 257 = 5140 bytes, so the refusal is for the row as a
        // whole, not for any one value.
        rows[0].push_back(std::string(255, 'x'));  // 20 x 257 bytes compressed: > 4080
    }
    std::string bytes;
    Status s = BuildDatabase(wide, rows, &bytes);
    EXPECT_TRUE(s.IsInvalidArgument());
    EXPECT_NE(s.message().find("row 1 is too long for a page"), std::string::npos) << s.message();
}

// What the in-place flag update expects to find in a new file: "0"/"1" as 30 00 / 31 00,
// Latin text compressed, CJK and IPA plain, mixed text compressed when that is shorter.
TEST(WriterText, StoredForms) {
    struct Case {
        std::string utf8;
        std::string stored;  // empty: only "compressed and shorter" is checked
    };
    // Compression adds a two-byte FF FE marker, so it is used only when the result is shorter.
    // "ab" would take 2 + 2 = 4 bytes compressed, the same as plain, so it stays plain. "abc"
    // takes 5 bytes against 6 plain, so it is compressed.
    const std::vector<Case> cases = {
        {"1", std::string("1\0", 2)},
        {"ab", std::string("a\0b\0", 4)},
        {"abc",
         "\xFF\xFE"
         "abc"},
        {"café",
         "\xFF\xFE"
         "caf\xE9"},
        {"苹果", "\xF9\x82\x9C\x67"},
        {"ˈæp", std::string("\xC8\x02\xE6\0p\0", 6)},
        {"apple pie 苹果派", ""},
    };
    for (const Case& c : cases) {
        std::string file;
        // A one-column table with a single row puts that row on the file's last page.
        ASSERT_TRUE(BuildDatabase({"t", {{"w", ColumnKind::kText, 255}}}, {{c.utf8}}, &file).ok());
        // The last data page holds the one row: n, EOD, offset, m, mask around the value.
        const std::string& page = file.substr(file.size() - kPageSize);
        // The first slot gives the row's start; being the only row, it runs to the end of the
        // page.
        const size_t start = U16(page, kDataSlotsOffset);
        const std::string row = page.substr(start);
        // This strips 2 leading bytes and 7 trailing bytes. For "abc" the row is 14 bytes and the
        // value is the 5 compressed bytes.
        const std::string value = row.substr(2, row.size() - 2 - 6 - 1);
        if (c.stored.empty()) {
            EXPECT_EQ(value.substr(0, 2), "\xFF\xFE") << c.utf8;
            // Plain, this mixed text would take 13 units × 2 = 26 bytes, and the compressed form
            // must come in under 24.
            EXPECT_LT(value.size(), 2 * 12u) << c.utf8;
        } else {
            EXPECT_EQ(value, c.stored) << c.utf8;
        }
    }
}

TEST(WriterLayout, HeaderAndUserTableDefinition) {
    WriterOptions options;
    // A fixed creation date makes the password slot predictable: its whole-day part, 45000, is
    // checked below.
    options.creation_date = 45000.75;
    std::string file;
    ASSERT_TRUE(
        BuildDatabase(TestSchema(), {{1, "a", "m"}, {2, "b", std::nullopt}}, &file, options).ok());
    ASSERT_EQ(file.size() % kPageSize, 0u);
    EXPECT_EQ(file.substr(0, 4), std::string("\0\1\0\0", 4));
    EXPECT_EQ(file.substr(kHeaderSignatureOffset, 15), "Standard Jet DB");
    EXPECT_EQ(U32(file, kHeaderVersionOffset), kVersionJet4);

    // This part of the header is RC4-masked with a fixed key. Applying the same keystream again
    // restores the plain bytes, so the fields can be read.
    std::string masked = file.substr(kHeaderMaskedOffset, kHeaderMaskedSize);
    Rc4Apply(kHeaderRc4Key,
             std::span<uint8_t>(reinterpret_cast<uint8_t*>(masked.data()), masked.size()));
    // Converts a file offset into an offset within the unmasked copy.
    const auto at = [](size_t file_offset) { return file_offset - kHeaderMaskedOffset; };
    EXPECT_EQ(U16(masked, at(kHeaderCodePageOffset)), 936);
    EXPECT_EQ(U32(masked, at(kHeaderDatabaseKeyOffset)), 0u);
    EXPECT_EQ(U16(masked, at(kHeaderSortOrderOffset)), 1033);
    EXPECT_EQ(U32(masked, at(kHeaderPasswordOffset)), 45000u);  // empty password: the day

    // The catalog row of the user table names its TDEF; find that page by its type byte.
    size_t user_tdef = 0;
    // The first TDEF page found at or after page 6 is taken as the user table's. A result of 0
    // means none was found, since page 0 is never scanned.
    for (size_t page = 6; page * kPageSize < file.size(); ++page) {
        if (file[page * kPageSize] == kPageTdef) {
            user_tdef = page * kPageSize;
            break;
        }
    }
    ASSERT_NE(user_tdef, 0u);
    const std::string def = file.substr(user_tdef, kPageSize);
    const uint32_t length = U32(def, kTdefLengthOffset);
    // Free space is the page size minus the definition's length minus 8.
    EXPECT_EQ(U16(def, 2), kPageSize - length - 8);  // free space, as Jet computes it
    EXPECT_EQ(U32(def, kTdefRowCountOffset), 2u);
    EXPECT_EQ(static_cast<uint8_t>(def[kTdefTableTypeOffset]), kTableTypeUser);
    // The Text and Memo columns are variable-length; the Long column is not.
    EXPECT_EQ(U16(def, kTdefVarColumnsOffset), 2);
    EXPECT_EQ(U32(def, kTdefRealIndexesOffset), 0u);
    EXPECT_EQ(U32(def, kTdefLogicalIndexesOffset), 0u);
    // The definition's last two bytes are the 0xFFFF end mark.
    EXPECT_EQ(U16(def, length - 2), 0xFFFF);
    // One long-value map pair (for the Memo, column 2) just before the end mark.
    EXPECT_EQ(U16(def, length - 12), 2);
}

TEST(WriterFile, RefusesToReplaceUnlessAsked) {
    const auto dir = ScratchDir();
    const std::string path = (dir / "bank.wrd").string();
    WriteFile(path, "a learner's bank");

    // With the default mode, an existing file is refused whatever it contains. The message names
    // the path and the file is left byte for byte as it was.
    Status s = CreateDatabaseFile(path, TestSchema(), {{1, "a", "m"}});
    EXPECT_TRUE(s.IsInvalidArgument());
    EXPECT_NE(s.message().find(path), std::string::npos);
    EXPECT_EQ(ReadFile(path), "a learner's bank");

    ASSERT_TRUE(CreateDatabaseFile(path, TestSchema(), {{1, "a", "m"}}, ExistingFile::kReplace).ok());
    // The signature sits at file offset 4, after the four leading bytes checked in the layout
    // test.
    EXPECT_EQ(ReadFile(path).substr(4, 15), "Standard Jet DB");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
        << "no temporary file may be left behind";
}

TEST(WriterFile, BadRowsLeaveNoFile) {
    const auto dir = ScratchDir();
    const std::string path = (dir / "bank.wrd").string();
    // The row fails validation, so the call fails before any file appears; the directory stays
    // empty.
    Status s = CreateDatabaseFile(path, TestSchema(), {{1, "far too long", "m"}});
    EXPECT_TRUE(s.IsInvalidArgument());
    EXPECT_NE(s.message().find(path), std::string::npos) << s.message();
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(WriterFile, MissingFolderIsAnIoError) {
    const std::string path = (ScratchDir() / "no such folder" / "bank.wrd").string();
    // A missing parent folder is still a failure, but not InvalidArgument, which is kept for bad
    // schemas, bad rows and existing files.
    Status s = CreateDatabaseFile(path, TestSchema(), {});
    EXPECT_FALSE(s.ok());
    EXPECT_FALSE(s.IsInvalidArgument()) << s.ToString();
}

}  // namespace
}  // namespace lintora::jet

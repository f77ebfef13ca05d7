/*
 * Walks every CSV sample bank under resources/word and parses each with ParseWordList. It then
 * splits the same bytes with SplitCsvRecords to compare each word's stored phonetic with the
 * file's own IPA column, row by row. Per file it requires legacy-coded phonetics that convert back
 * exactly, unique words and non-empty definitions. Across all files it sums banks, folders, words,
 * flagged words, words without a phonetic and long definitions, and requires a minimum of each so
 * the samples keep covering those cases.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "wordbank/phonetic.h"
#include "wordbank/word_list_csv.h"
#include "wordbank/word_list_csv_records.h"

namespace lintora::wordbank {
namespace {

namespace fs = std::filesystem;

// Binary mode hands the parser the bytes exactly as stored, CR LF and any byte-order mark
// included.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Counts characters rather than bytes by skipping UTF-8 continuation bytes (10xxxxxx): fourteen
// Chinese characters are 42 bytes but count 14, below the 40 used for long definitions.
size_t CharacterCount(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// The sample banks ship as CSV sources that the build turns into banks with the importer, so
// every one must import cleanly and keep its IPA exactly through the legacy codes.
TEST(SampleBanksTest, EveryBankImportsAndKeepsItsIpa) {
    const fs::path root = fs::path(LINTORA_SOURCE_DIR) / "resources" / "word";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    std::set<fs::path> folders;
    size_t banks = 0, total = 0, flagged = 0, without_phonetic = 0, long_definitions = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".csv") continue;
        ++banks;
        folders.insert(entry.path().parent_path());
        const std::string name = entry.path().filename().string();
        const std::string bytes = ReadAll(entry.path());
        std::vector<Word> words;
        const Status s = ParseWordList(bytes, name, &words);
        ASSERT_TRUE(s.ok()) << s.ToString();

        // The file's own IPA column, row by row after the header.
        std::vector<CsvRecord> records;
        ASSERT_TRUE(SplitCsvRecords(bytes, ',', name, &records).ok());
        // The header plus one record per word: only then does records[k + 1] hold the row word k
        // came from.
        ASSERT_EQ(records.size(), words.size() + 1) << name << ": blank lines in a sample bank";
        std::set<std::string> seen;
        for (size_t k = 0; k < words.size(); ++k) {
            const Word& w = words[k];
            // The second column is taken as the file's IPA as written, before any conversion to
            // legacy codes.
            const std::string& ipa = records[k + 1].fields[1].text;
            EXPECT_TRUE(IsLegacyPhonetic(w.phonetic)) << name << " " << w.word << ": " << ipa;
            EXPECT_EQ(PhoneticToIpa(w.phonetic), ipa) << name << " " << w.word;
            EXPECT_TRUE(seen.insert(w.word).second) << name << ": " << w.word << " twice";
            EXPECT_FALSE(w.definition.empty()) << name << " " << w.word;
            flagged += w.flag == "1";
            without_phonetic += w.phonetic.empty();
            long_definitions += CharacterCount(w.definition) >= 40;
        }
        total += words.size();
    }
    EXPECT_GE(banks, 3u);
    EXPECT_GE(folders.size(), 2u);
    EXPECT_GE(total, 600u);
    EXPECT_GE(flagged, 3u);
    EXPECT_GE(without_phonetic, 3u);
    EXPECT_GE(long_definitions, 3u);
}

}  // namespace
}  // namespace lintora::wordbank

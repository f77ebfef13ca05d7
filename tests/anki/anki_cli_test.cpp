// lintora-cli with Anki packages, as a learner types it.
#include <gmock/gmock.h>

#include "anki_test_support.h"
#include "wordbank/word_expectations.h"
#include "wordbank/word_list_files.h"

namespace lintora::anki::testing {
namespace {

using ::testing::HasSubstr;

// Runs the built command-line tool against banks made in the scratch folder.
class AnkiCliTest : public AnkiTest {
  protected:
    // 2>&1 merges error output into *output so refusal messages can be matched; the return value
    // is the tool's exit status, or -1 when it did not exit normally.
    int Cli(const std::string& args, std::string* output) {
        return RunShell(Quote(LINTORA_CLI) + " " + args + " 2>&1", output);
    }
};

TEST_F(AnkiCliTest, ExportAndImportADeck) {
    const auto words = SampleWords();
    const std::string bank = MakeBank("fruit", words);
    std::string out;
    // The upper-case extension checks that .APKG is accepted as well as .apkg.
    ASSERT_EQ(Cli("export " + Quote(bank) + " " + Quote(Path("fruit.APKG")) + " --reverse", &out), 0)
        << out;
    ASSERT_EQ(Cli("import " + Quote(Path("fruit.APKG")) + " " + Quote(Path("back.wrd")), &out), 0)
        << out;
    // Four is the size of SampleWords, so the import read back every note the export wrote.
    EXPECT_THAT(out, HasSubstr("wrote 4 words to"));
    std::vector<wordbank::Word> back;
    ASSERT_TRUE(wordbank::ReadWholeBank(Path("back.wrd"), &back).ok());
    wordbank::ExpectWords(back, words);

    // Options that do not fit are refused with the reason, and nothing is written.
    const struct {
        std::string args;
        const char* says;
    } refused[] = {
        {"export " + Quote(bank) + " " + Quote(Path("x.apkg")) + " --voice espeak-en-gb",
         "--voice goes with --audio"},
        {"export " + Quote(bank) + " " + Quote(Path("x.apkg")) + " --audio --voice nobody",
         "nobody"},
        {"import " + Quote(Path("fruit.APKG")) + " " + Quote(Path("x.wrd")) + " --deck 别的",
         "no deck named '别的'"},
        {"import " + Quote(Path("fruit.APKG")) + " " + Quote(Path("x.wrd")) + " --word-lang en",
         "only for KVTML"},
    };
    // Both output paths are checked after every case, so a file left behind by one refusal fails
    // every later case too.
    for (const auto& r : refused) {
        EXPECT_NE(Cli(r.args, &out), 0) << r.args;
        EXPECT_THAT(out, HasSubstr(r.says)) << r.args;
        EXPECT_FALSE(std::filesystem::exists(Path("x.apkg")));
        EXPECT_FALSE(std::filesystem::exists(Path("x.wrd")));
    }
}

}  // namespace
}  // namespace lintora::anki::testing

// lintora-cli say: what a definition is read as (--pinyin), and speaking through a sound server
// the test starts itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "support/private_sound_server.h"

namespace lintora {
namespace {

// Tests the CLI's say command by running it as a shell child and checking its exit status and
// combined output. Say builds the command line around the binary path, quoted by Quote, and
// gathers the results into a Said. The first test compares pinyin readings of definitions and is
// skipped unless a word list file exists. The second starts a private sound server and records its
// monitor, then kills the server and expects failures.
struct Said {
    int status = -1;
    std::string out;
};

// Wraps the string in single quotes for the shell; each embedded quote becomes '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Said Say(const std::string& args) {
    Said said;
    // The args are pasted in unquoted, so callers must quote their own values; stderr is merged so
    // error text lands in out, and timeout caps a hung run at 60 seconds.
    FILE* pipe = popen(("timeout 60 " + Quote(LINTORA_CLI) + " say " + args + " 2>&1").c_str(), "r");
    // If popen fails, status stays -1 and out stays empty.
    if (pipe == nullptr) return said;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) said.out.append(buffer, n);
    const int raw = pclose(pipe);
    // Only a normal exit yields its code; a child ended by a signal reports -1.
    said.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return said;
}

bool HaveWordList() {
    std::FILE* file = std::fopen("/usr/share/rime-data/terra_pinyin.dict.yaml", "r");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

TEST(SayTest, DefinitionsAsPinyinWithToneNumbers) {
    if (!HaveWordList()) GTEST_SKIP() << "rime-data-terra-pinyin is not installed";
    const struct {
        const char* definition;
        const char* pinyin;
    } cases[] = {
        {"行", "xing2"},                                    // a single character
        {"n. 银行", "ming2 ci2 , yin2 hang2"},              // a polyphone in its word
        {"vi. 行走", "bu4 ji2 wu4 dong4 ci2 , xing2 zou3"},  // the same character elsewhere
        {"adj. 绿色的", "xing2 rong2 ci2 , lv4 se4 de5"},    // ü as v, the neutral tone
        {"明白了", "ming2 bai5 le5"},                       // neutral tones in words
        {"n. 女儿", "ming2 ci2 , nv3 er2"},
        {"prep. 为了", "jie4 ci2 , wei4 le5"},               // parts of speech in Chinese
        {"n. CD光盘", "ming2 ci2 , C D guang1 pan2"},        // Latin letters spelled
        {"n. 脱氧核糖核酸(DNA)", "ming2 ci2 , tuo1 yang3 he2 tang2 he2 suan1 , D N A"},
        {"n. 苹果；苹果树，果实", "ming2 ci2 , ping2 guo3 , ping2 guo3 shu4 , guo3 shi2"},
    };
    for (const auto& c : cases) {
        const Said said = Say(std::string("--definition --pinyin ") + Quote(c.definition));
        EXPECT_EQ(said.status, 0) << c.definition;
        EXPECT_EQ(said.out, std::string(c.pinyin) + "\n") << c.definition;
    }
    EXPECT_EQ(Say("--pinyin apple").out, "apple\n") << "a word is read as it is written";
}

TEST(SayTest, SpeaksThroughTheSoundServerAndFailsWithoutOne) {
    testing::PrivateSoundServer server;
    if (!server.Start()) GTEST_SKIP() << "pulseaudio cannot start here";
    testing::MonitorRecording monitor(server);
    ASSERT_TRUE(monitor.Start());
    // Taken before the run so the five-second loudness window starts at launch.
    const auto start = std::chrono::steady_clock::now();
    const Said said = Say("--definition " + Quote("n. 苹果"));
    ASSERT_EQ(said.status, 0) << said.out;
    std::string why;
    ASSERT_TRUE(monitor.Finish(&why)) << why;
    EXPECT_GT(monitor.LoudMs(start, start + std::chrono::seconds(5)), 1000.0);

    // With the server gone, a plain word must exit with status 1 and name the missing server.
    server.Kill();
    const Said silent = Say("apple");
    EXPECT_EQ(silent.status, 1);
    EXPECT_NE(silent.out.find("no sound server"), std::string::npos) << silent.out;
    EXPECT_NE(Say("--voice nosuchvoice apple").status, 0);
    EXPECT_NE(Say("").status, 0);
}

}  // namespace
}  // namespace lintora

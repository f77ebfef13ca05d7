// Several writers on one bank: real processes marking at once, a writer that keeps the lock, a
// bank replaced while it is open.  No mark is lost, none lands on another word, no wait is
// endless.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <filesystem>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "common/file_lock.h"
#include "jet/create/jet_writer.h"
#include "wordbank/bank_writer.h"
#include "wordbank/serial_mark.h"
#include "wordbank/word_bank_file.h"
#include "wordbank/word_set.h"

namespace lintora::wordbank {
namespace {

namespace fs = std::filesystem;

std::vector<Word> Words(int count, int first_serial = 1) {
    std::vector<Word> words;
    for (int i = 0; i < count; ++i) {
        const int serial = first_serial + i;
        words.push_back({serial, "word" + std::to_string(serial), "", "释义 " +
                         std::to_string(serial), "0"});
    }
    return words;
}

// serial -> flag of every word of the bank, read afresh.
std::map<int32_t, std::string> Flags(const std::string& path) {
    std::map<int32_t, std::string> flags;
    WordSet set;
    EXPECT_TRUE(set.Open(WholeBankQuery(), ConnectionString(path)).ok());
    for (int32_t i = 0; i < set.RecordCount(); ++i) {
        Word w;
        EXPECT_TRUE(set.WordAt(i, &w).ok());
        EXPECT_TRUE(flags.emplace(w.serial, w.flag).second) << "serial " << w.serial << " twice";
    }
    return flags;
}

class BankWritersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lintora-writers-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // A bank as we write them, or one whose flags are all NULL, as older banks have them: there
    // every mark makes its row longer, and full pages make rows move to new pages.
    std::string MakeBank(int words, bool null_flags) {
        const std::string path = Path(null_flags ? "legacy.wrd" : "bank.wrd");
        if (!null_flags) {
            EXPECT_TRUE(CreateBank(path, Words(words)).ok());
            return path;
        }
        std::vector<jet::WriterRow> rows;
        for (const Word& w : Words(words)) {
            rows.push_back({w.serial, w.word, w.phonetic, w.definition, jet::WriterValue()});
        }
        const Status s = jet::CreateDatabaseFile(
            path,
            {std::string(kWordTable),
             {{std::string(kFieldSerial), jet::ColumnKind::kLong},
              {std::string(kFieldWord), jet::ColumnKind::kText, 255},
              {std::string(kFieldPhonetic), jet::ColumnKind::kText, 255},
              {std::string(kFieldDefinition), jet::ColumnKind::kMemo},
              {std::string(kFieldFlag), jet::ColumnKind::kText, 255}}},
            rows);
        EXPECT_TRUE(s.ok()) << s.ToString();
        return path;
    }

    // Runs `write` in a child process, as another program would, and waits for it.
    static void InOtherProcess(const std::function<Status()>& write) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) ::_exit(write().ok() ? 0 : 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    fs::path dir_;
};

// 2 and 4 processes each mark their share of the words, one mark per open of the bank as the
// command-line tool does it, all at the same time: every mark is there afterwards.
TEST_F(BankWritersTest, ProcessesMarkingAtOnceLoseNoMark) {
    constexpr int kWords = 240;
    for (const bool null_flags : {false, true}) {
        for (const int processes : {2, 4}) {
            SCOPED_TRACE((null_flags ? "NULL flags, " : "") + std::to_string(processes) +
                         " processes");
            const std::string path = MakeBank(kWords, null_flags);
            std::vector<pid_t> children;
            for (int p = 0; p < processes; ++p) {
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    for (int serial = 1 + p; serial <= kWords; serial += processes) {
                        const Status s = SetNewWordFlagOfSerial(path, serial, "1");
                        if (!s.ok()) {
                            std::fprintf(stderr, "serial %d: %s\n", serial, s.ToString().c_str());
                            ::_exit(1);
                        }
                    }
                    ::_exit(0);
                }
                children.push_back(child);
            }
            for (pid_t child : children) {
                int status = 0;
                ::waitpid(child, &status, 0);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            }
            const auto flags = Flags(path);
            ASSERT_EQ(flags.size(), size_t{kWords});
            int lost = 0;
            for (const auto& [serial, flag] : flags) lost += flag != "1";
            EXPECT_EQ(lost, 0);
            fs::remove(path);
        }
    }
}

// A writer that keeps the bank locked: a mark waits for it, lands when it lets go in time, and
// otherwise gives up after a few seconds with a clear message and writes nothing.
TEST_F(BankWritersTest, AMarkWaitsForAnotherWriterButNotForEver) {
    const std::string path = MakeBank(3, false);
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        WriterLock held;
        ASSERT_TRUE(held.Acquire(fd, path).ok());
        std::thread let_go([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            held.Release();
        });
        const Status s = SetNewWordFlagOfSerial(path, 2, "1");
        let_go.join();
        ASSERT_TRUE(s.ok()) << s.ToString();
        EXPECT_EQ(Flags(path)[2], "1");
    }
    WriterLock held;
    ASSERT_TRUE(held.Acquire(fd, path).ok());
    const auto start = std::chrono::steady_clock::now();
    const Status s = SetNewWordFlagOfSerial(path, 3, "1");
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(s.IsIOError()) << s.ToString();
    EXPECT_EQ(s.message().rfind(kFileBusyText, 0), 0u) << s.message();
    EXPECT_GE(waited, WriterLock::kWait);
    EXPECT_LT(waited, WriterLock::kWait * 4);
    EXPECT_EQ(Flags(path)[3], "0");
    held.Release();
    ::close(fd);
}

// The bank is replaced (another import) or rewritten while a selection of it is open: the mark
// meant for the word of the old row is refused as Stale and nothing is written, and the tool's
// mark by serial finds the word in the new bank.
TEST_F(BankWritersTest, AMarkNeverLandsOnTheWordThatNowHoldsTheRow) {
    const std::string path = MakeBank(5, false);
    WordSet set;
    ASSERT_TRUE(set.Open(WholeBankQuery(), ConnectionString(path)).ok());
    ASSERT_TRUE(set.Move(2).ok());  // word3
    // Another program puts a bank with other words in place: the same row now holds word13.
    std::vector<Word> other = Words(5, 11);
    InOtherProcess([&] {
        set.Close();  // the child's copy of this process's open bank
        return CreateBank(path, other, true);
    });
    Status s = set.SetNewWordFlag("1");
    EXPECT_TRUE(s.IsStale()) << s.ToString();
    for (const auto& [serial, flag] : Flags(path)) EXPECT_EQ(flag, "0") << serial;

    // Rewritten in place: rows keep their places but hold other words.
    set.Close();
    ASSERT_TRUE(set.Open(WholeBankQuery(), ConnectionString(path)).ok());
    ASSERT_TRUE(set.Move(1).ok());  // word12; reversed, its row holds word14
    std::reverse(other.begin(), other.end());
    std::string bytes;
    ASSERT_TRUE(BuildBank(other, &bytes).ok());
    {
        std::FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
    }
    s = set.SetNewWordFlag("1");
    EXPECT_TRUE(s.IsStale()) << s.ToString();
    for (const auto& [serial, flag] : Flags(path)) EXPECT_EQ(flag, "0") << serial;

    ASSERT_TRUE(SetNewWordFlagOfSerial(path, 13, "1").ok());
    EXPECT_EQ(Flags(path)[13], "1");
}

}  // namespace
}  // namespace lintora::wordbank

// Rows that grow beyond their page: they move to another page and every value stays reachable,
// for our reader and for mdbtools, also when the writing process is killed at any moment.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "jet/database.h"
#include "jet/format/jet_format.h"
#include "jet/create/jet_writer.h"
#include "jet_test_util.h"

namespace lintora::jet {
namespace {

using testing::ReadFile;

// A bank whose flags are all NULL, as legacy banks have them: every mark makes a row longer.
std::string LegacyBank(int words, int flag_size = 1) {
    const std::string path = (testing::ScratchDir() / "legacy.wrd").string();
    std::vector<WriterRow> rows;
    for (int32_t i = 1; i <= words; ++i) {
        rows.push_back({i, "word" + std::to_string(i), "释义 " + std::to_string(i), WriterValue()});
    }
    const Status s = CreateDatabaseFile(path,
                                        {"devavozuz",
                                         {{"序号", ColumnKind::kLong},
                                          {"单词", ColumnKind::kText, 50},
                                          {"释义", ColumnKind::kMemo},
                                          {"过滤", ColumnKind::kText, flag_size}}},
                                        rows);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return path;
}

struct Bank {
    std::unique_ptr<Database> db;
    std::unique_ptr<Table> table;
    std::vector<Row> rows;
};

Status OpenBank(const std::string& path, Bank* bank) {
    LINTORA_RETURN_IF_ERROR(Database::Open(path, Database::Mode::kReadWrite, &bank->db));
    LINTORA_RETURN_IF_ERROR(bank->db->OpenTable("devavozuz", &bank->table));
    return bank->table->ReadAll(&bank->rows);
}

// serial -> flag (NULL read as "<null>"), through our reader; fails on a duplicate serial.
std::map<int64_t, std::string> Flags(const std::vector<Row>& rows) {
    std::map<int64_t, std::string> flags;
    for (const Row& r : rows) {
        const std::string flag = r.values[3].is_null() ? "<null>" : r.values[3].ToText();
        EXPECT_TRUE(flags.emplace(r.values[0].as_int(), flag).second)
            << "serial " << r.values[0].as_int() << " twice";
    }
    return flags;
}

TEST(RowMoveTest, MarkingEveryWordOfALegacyBankStoresEveryMark) {
    constexpr int kWords = 1000;
    const std::string path = LegacyBank(kWords);
    const size_t size_before = ReadFile(path).size();
    Bank bank;
    ASSERT_TRUE(OpenBank(path, &bank).ok());
    ASSERT_EQ(bank.rows.size(), size_t{kWords});
    // A learner marks in any order; mix it so that moved rows land on pages that later fill too.
    std::vector<RowId> ids;
    for (const Row& r : bank.rows) ids.push_back(r.id);
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    for (const RowId& id : ids) {
        const Status s = bank.table->UpdateText(id, "过滤", "1");
        ASSERT_TRUE(s.ok()) << s.ToString();
        Row row;
        ASSERT_TRUE(bank.table->ReadRow(id, &row).ok());
        ASSERT_EQ(row.values[3].ToText(), "1");
    }
    EXPECT_GT(ReadFile(path).size(), size_before) << "no row had to move; the test proves nothing";

    // Clearing and setting again changes nothing else (same length, in place).
    ASSERT_TRUE(bank.table->UpdateText(ids[0], "过滤", "0").ok());
    ASSERT_TRUE(bank.table->UpdateText(ids[0], "过滤", "1").ok());

    Bank reopened;
    ASSERT_TRUE(OpenBank(path, &reopened).ok());
    const auto flags = Flags(reopened.rows);
    ASSERT_EQ(flags.size(), size_t{kWords});
    for (const auto& [serial, flag] : flags) EXPECT_EQ(flag, "1") << "serial " << serial;
    for (const Row& r : reopened.rows) {
        EXPECT_EQ(r.values[1].text(), "word" + std::to_string(r.values[0].as_int()));
        EXPECT_EQ(r.values[2].text(), "释义 " + std::to_string(r.values[0].as_int()));
    }

    if (!testing::HaveMdbExport()) GTEST_SKIP() << "mdbtools not installed";
    // mdbtools lists moved rows where they now lie; each word must be there exactly once.
    std::istringstream dump(testing::MdbExport(path, "devavozuz"));
    std::string line;
    std::getline(dump, line);
    EXPECT_EQ(line, "序号,单词,释义,过滤");
    std::set<int> serials;
    while (std::getline(dump, line)) {
        const int serial = std::stoi(line);
        EXPECT_TRUE(serials.insert(serial).second) << "mdbtools lists serial " << serial << " twice";
        EXPECT_EQ(line, std::to_string(serial) + ",\"word" + std::to_string(serial) +
                            "\",\"释义 " + std::to_string(serial) + "\",\"1\"");
    }
    EXPECT_EQ(serials.size(), size_t{kWords});
}

// One write the child announces before it starts and confirms once the call has returned.
struct Record {
    int32_t serial;
    int32_t value;  // index into kValues
    int32_t done;   // 0 = about to write, 1 = the call returned success
};
const char* const kValues[] = {"1", "0", "", "0123456789"};

[[noreturn]] void MarkUntilKilled(const std::string& path, uint32_t seed, int pipe_fd) {
    Bank bank;
    if (!OpenBank(path, &bank).ok()) ::_exit(2);
    std::mt19937 random(seed);
    for (;;) {
        const Row& row = bank.rows[random() % bank.rows.size()];
        Record r{static_cast<int32_t>(row.values[0].as_int()), static_cast<int32_t>(random() % 4),
                 0};
        if (::write(pipe_fd, &r, sizeof r) != sizeof r) ::_exit(3);
        if (!bank.table->UpdateText(row.id, "过滤", kValues[r.value]).ok()) ::_exit(4);
        r.done = 1;
        if (::write(pipe_fd, &r, sizeof r) != sizeof r) ::_exit(3);
    }
}

TEST(RowMoveTest, KilledWhileMovingRowsTheBankOpensWithEveryConfirmedValue) {
    const std::string path = LegacyBank(300, 10);
    std::map<int64_t, std::set<std::string>> allowed;  // serial -> values the file may hold
    for (int serial = 1; serial <= 300; ++serial) allowed[serial] = {"<null>"};
    std::mt19937 random(11);
    int confirmed = 0;
    for (int round = 0; round < 30; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            MarkUntilKilled(path, static_cast<uint32_t>(round + 1), fds[1]);
        }
        ::close(fds[1]);
        // Once the child is writing, it is killed at a random moment.
        std::vector<Record> records(1);
        ASSERT_EQ(::read(fds[0], records.data(), sizeof(Record)), ssize_t{sizeof(Record)});
        ::usleep(random() % 40000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;

        for (Record r; ::read(fds[0], &r, sizeof r) == sizeof r;) records.push_back(r);
        for (const Record& r : records) {
            if (r.done) {
                allowed[r.serial] = {kValues[r.value]};
                ++confirmed;
            } else {
                allowed[r.serial].insert(kValues[r.value]);  // it may or may not have landed
            }
        }
        ::close(fds[0]);

        Bank bank;
        const Status s = OpenBank(path, &bank);
        ASSERT_TRUE(s.ok()) << "round " << round << ": " << s.ToString();
        const auto flags = Flags(bank.rows);
        ASSERT_EQ(flags.size(), 300u) << "round " << round;
        for (const auto& [serial, flag] : flags) {
            ASSERT_TRUE(allowed[serial].count(flag))
                << "round " << round << ": serial " << serial << " holds \"" << flag << "\"";
            allowed[serial] = {flag};
        }
    }
    EXPECT_GT(confirmed, 30) << "too few writes to prove anything";
}

}  // namespace
}  // namespace lintora::jet

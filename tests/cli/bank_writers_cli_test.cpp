// The tool's writers as a breaker meets them: a process held between reading and writing a
// bank, a process killed at each write of a row move, outputs named after their own bank.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "cli_fixture.h"
#include "jet/create/jet_writer.h"
#include "jet/database.h"

namespace lintora {
namespace {

bool HaveTool(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

constexpr char kThreeWords[] =
    "word,phonetic,definition,flag\napple,,n. 苹果,0\nbag,,n. 包,0\ncat,,n. 猫,0\n";

class BankWritersCliTest : public CliTest {
  protected:
    std::string ImportThreeWords(const std::string& name) {
        Write("words.csv", kThreeWords);
        const CliResult r = Cli("import " + Quote(Path("words.csv")) + " " + Quote(Path(name)));
        EXPECT_EQ(r.status, 0) << r.err;
        return Path(name);
    }

    // serial -> flag through `show` (our reader); a serial listed twice fails the test.
    std::map<int, std::string> OurFlags(const std::string& bank) {
        const CliResult r = Cli("show " + Quote(bank));
        EXPECT_EQ(r.status, 0) << r.err;
        std::map<int, std::string> flags;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            const int serial = std::stoi(line);
            EXPECT_TRUE(flags.emplace(serial, line.substr(line.rfind('\t') + 1)).second)
                << "we list serial " << serial << " twice";
        }
        return flags;
    }

    // serial -> how often mdb-export lists it.
    std::map<int, int> MdbCounts(const std::string& bank) {
        const CliResult r = Run("mdb-export " + Quote(bank) + " devavozuz");
        std::map<int, int> counts;
        std::istringstream lines(r.out);
        std::string line;
        std::getline(lines, line);  // the header
        while (std::getline(lines, line)) ++counts[std::stoi(line)];
        return counts;
    }
};

// One process is held for a second at its page write (strace delays the system call) while a
// second marks another word of the same page: both marks are there afterwards.
TEST_F(BankWritersCliTest, AWriterHeldBetweenReadAndWriteLosesNoMark) {
    if (!HaveTool("strace")) GTEST_SKIP() << "strace not installed";
    const std::string bank = Quote(ImportThreeWords("b.wrd"));
    const CliResult r =
        Run("{ strace -f -qq -o /dev/null -e trace=pwrite64 "
            "-e inject=pwrite64:delay_enter=1000000:when=1 " +
            Quote(LINTORA_CLI) + " mark " + bank + " 1 1 & sleep 0.4; " + Quote(LINTORA_CLI) +
            " mark " + bank + " 2 1; wait $!; }");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::map<int, std::string> expected = {{1, "1"}, {2, "1"}, {3, "0"}};
    EXPECT_EQ(OurFlags(Path("b.wrd")), expected);
}

// A legacy bank (NULL flags, full pages): a mark makes the row longer, and it moves to another
// page.  The writing process is killed at each of its page writes in turn: our reader always
// lists each word once with the old flag or the new one, mdbtools never lists a word twice, and
// after the next writer has run both list every word exactly once and agree.
TEST_F(BankWritersCliTest, ARowMoveKilledAtAnyWriteNeverShowsARowTwice) {
    if (!HaveTool("strace") || !HaveTool("mdb-export")) {
        GTEST_SKIP() << "strace or mdbtools not installed";
    }
    constexpr int kWords = 1000;
    const std::string legacy = Path("legacy.wrd");
    std::vector<jet::WriterRow> rows;
    for (int32_t i = 1; i <= kWords; ++i) {
        rows.push_back({i, "word" + std::to_string(i), jet::WriterValue(),
                        "释义 " + std::to_string(i), jet::WriterValue()});
    }
    ASSERT_TRUE(jet::CreateDatabaseFile(legacy,
                                        {"devavozuz",
                                         {{"序号", jet::ColumnKind::kLong},
                                          {"单词", jet::ColumnKind::kText, 50},
                                          {"音标", jet::ColumnKind::kText, 50},
                                          {"释义", jet::ColumnKind::kMemo},
                                          {"过滤", jet::ColumnKind::kText, 1}}},
                                        rows)
                    .ok());

    // The writes of one mark, counted by strace: 1 for a change in place, more for a move.
    auto writes_of_mark = [&](const std::string& bank, int serial) {
        const std::string log = Path("strace.log");
        Run("strace -f -qq -o " + Quote(log) + " -e trace=pwrite64 " + Quote(LINTORA_CLI) +
            " mark " + Quote(bank) + " " + std::to_string(serial) + " 1");
        std::istringstream lines(ReadAll(log));
        int n = 0;
        for (std::string line; std::getline(lines, line);) n += line.find("pwrite64(") != line.npos;
        return n;
    };
    // Marks (through the library, quickly) until one moves a row into a page that has room, or
    // onto a new page (when a bank's marks come to need one): each is then replayed by the tool
    // from the bank as it was just before, killed at each of its writes.
    struct MoveCase {
        int serial = 0;
        int writes = 0;
        std::string before;
    };
    std::map<std::string, MoveCase> moves;
    const std::string work = Path("work.wrd");
    fs::copy_file(legacy, work);
    {
        std::unique_ptr<jet::Database> db;
        std::unique_ptr<jet::Table> table;
        std::vector<jet::Row> all;
        ASSERT_TRUE(jet::Database::Open(work, jet::Database::Mode::kReadWrite, &db).ok());
        ASSERT_TRUE(db->OpenTable("devavozuz", &table).ok());
        ASSERT_TRUE(table->ReadAll(&all).ok());
        // In a learner's order, so that moved rows land on pages that later fill too.
        std::shuffle(all.begin(), all.end(), std::mt19937(7));
        for (const jet::Row& row : all) {
            if (moves.size() == 2) break;
            const std::string before = ReadAll(work);
            ASSERT_TRUE(table->UpdateText(row.id, "过滤", "1").ok());
            const std::string after = ReadAll(work);
            int changed_pages = 0;
            for (size_t page = 0; page * 4096 < before.size(); ++page) {
                changed_pages += before.compare(page * 4096, 4096, after, page * 4096, 4096) != 0;
            }
            if (after.size() == before.size() && changed_pages < 2) continue;
            const std::string kind = after.size() > before.size() ? "new page" : "page with room";
            if (!moves.count(kind)) {
                moves[kind] = {static_cast<int>(row.values[0].as_int()), 0, before};
            }
        }
    }
    ASSERT_FALSE(moves.empty()) << "the marks moved no row: the test proves nothing";
    for (auto& [kind, move] : moves) {
        Write("count.wrd", move.before);
        move.writes = writes_of_mark(Path("count.wrd"), move.serial);
        ASSERT_GE(move.writes, 3) << kind;
    }

    for (const auto& [kind, move] : moves) {
        for (int kill_at = 1; kill_at <= move.writes; ++kill_at) {
            SCOPED_TRACE(kind + ", serial " + std::to_string(move.serial) + ", killed at write " +
                         std::to_string(kill_at) + " of " + std::to_string(move.writes));
            const std::string bank = Path("killed.wrd");
            Write("killed.wrd", move.before);
            const CliResult killed =
                Run("strace -f -qq -o /dev/null -e trace=pwrite64 -e inject=pwrite64:signal=KILL:when=" +
                    std::to_string(kill_at) + " " + Quote(LINTORA_CLI) + " mark " + Quote(bank) +
                    " " + std::to_string(move.serial) + " 1");
            ASSERT_NE(killed.status, 0) << "the mark was not killed";
            const std::map<int, std::string> ours = OurFlags(bank);
            ASSERT_EQ(ours.size(), size_t{kWords});
            EXPECT_TRUE(ours.at(move.serial) == "" || ours.at(move.serial) == "1")
                << ours.at(move.serial);
            for (const auto& [serial, count] : MdbCounts(bank)) {
                EXPECT_EQ(count, 1) << "mdb-export lists serial " << serial << " " << count
                                    << " times";
            }
            // The next writer (another word's mark) finishes what the killed one left.
            ASSERT_EQ(Cli("mark " + Quote(bank) + " " + std::to_string(kWords) + " 0").status, 0);
            const std::map<int, int> counts = MdbCounts(bank);
            ASSERT_EQ(counts.size(), size_t{kWords});
            for (const auto& [serial, count] : counts) EXPECT_EQ(count, 1) << serial;
            const std::string mdb = Run("mdb-export " + Quote(bank) + " devavozuz").out;
            const size_t at = mdb.find("\n" + std::to_string(move.serial) + ",");
            ASSERT_NE(at, std::string::npos);
            const std::string line = mdb.substr(at + 1, mdb.find('\n', at + 1) - at - 1);
            const bool mdb_marked = line.size() > 4 && line.substr(line.size() - 4) == ",\"1\"";
            EXPECT_EQ(mdb_marked, OurFlags(bank).at(move.serial) == "1")
                << "mdbtools and we disagree: " << line;
        }
    }
}


// The MP3 and its lyrics belong together.  `record` is killed at each of its renames in turn,
// over an older pair; once the next writer has been in the folder, the pair is the old one or
// the new one, never one of each, and nothing of the program's own is left behind.
TEST_F(BankWritersCliTest, ARecordingKilledAtAnyRenameLeavesAWholePair) {
    if (!HaveTool("strace")) GTEST_SKIP() << "strace not installed";
    const std::string bank = Quote(ImportThreeWords("b.wrd"));
    auto record = [&](const std::string& name, const std::string& words,
                      const std::string& strace) {
        return Run(strace + " " + Quote(LINTORA_CLI) + " record " + bank + " --speed 1 --to " +
                   words + " -o " + Quote(Path(name)));
    };
    ASSERT_EQ(record("new", "2", "").status, 0);
    const std::string new_mp3 = ReadAll(Path("new.mp3")), new_lrc = ReadAll(Path("new.lrc"));
    ASSERT_EQ(record("rec", "1", "").status, 0);
    const std::string old_mp3 = ReadAll(Path("rec.mp3")), old_lrc = ReadAll(Path("rec.lrc"));
    ASSERT_NE(old_lrc, new_lrc);

    const std::string log = Path("renames.log");
    ASSERT_EQ(record("rec", "2", "strace -f -qq -o " + Quote(log) + " -e trace=rename,renameat,renameat2").status, 0);
    std::istringstream lines(ReadAll(log));
    int renames = 0;
    for (std::string line; std::getline(lines, line);) renames += line.find("rename") != line.npos;
    ASSERT_GE(renames, 2);

    for (int kill_at = 1; kill_at <= renames; ++kill_at) {
        SCOPED_TRACE("killed at rename " + std::to_string(kill_at) + " of " +
                     std::to_string(renames));
        Write("rec.mp3", old_mp3);
        Write("rec.lrc", old_lrc);
        const CliResult killed =
            record("rec", "2",
                   "strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 "
                   "-e inject=rename,renameat,renameat2:signal=KILL:when=" +
                       std::to_string(kill_at));
        ASSERT_NE(killed.status, 0) << "not killed";
        // The next writer into the folder: a word list beside the recording.
        ASSERT_EQ(Cli("export " + bank + " " + Quote(Path("list.csv"))).status, 0);
        const std::string mp3 = ReadAll(Path("rec.mp3")), lrc = ReadAll(Path("rec.lrc"));
        const bool old_pair = mp3 == old_mp3 && lrc == old_lrc;
        const bool new_pair = mp3 != old_mp3 && lrc == new_lrc;
        EXPECT_TRUE(old_pair || new_pair)
            << "MP3 " << (mp3 == old_mp3 ? "old" : "new") << ", lyrics "
            << (lrc == old_lrc ? "old" : lrc == new_lrc ? "new" : "other");
        for (const auto& entry : fs::directory_iterator(dir_)) {
            EXPECT_EQ(entry.path().filename().string().find(".lintora-"), std::string::npos)
                << entry.path();
        }
    }
}

// Writers whose output is the bank they read, by its own name, a hard link or a symbolic link
// from another folder: each refuses with one line, and the bank keeps every byte.  A link to
// some other file is written through and stays a link.
TEST_F(BankWritersCliTest, NoWriterReplacesTheBankItReads) {
    const std::string bank = ImportThreeWords("b.wrd");
    ASSERT_EQ(Cli("mark " + Quote(bank) + " 2 1").status, 0);
    const std::string before = ReadAll(bank);
    fs::create_directories(dir_ / "player");
    fs::create_hard_link(bank, Path("player/hard.wrd"));
    fs::create_hard_link(bank, Path("player/hard.mp3"));
    fs::create_symlink(bank, Path("player/soft.csv"));
    fs::create_symlink(bank, Path("player/soft.mp3"));
    const std::string b = Quote(bank);
    auto in = [&](const std::string& name) { return Quote(Path("player/" + name)); };
    const std::pair<const char*, std::string> cases[] = {
        {"export onto itself", "export " + b + " " + b},
        {"export onto a hard link", "export " + b + " " + in("hard.wrd")},
        {"export onto a symbolic link", "export " + b + " " + in("soft.csv")},
        {"cards --pdf onto itself", "cards " + b + " --pdf " + b},
        {"cards --pdf onto a hard link", "cards " + b + " --pdf " + in("hard.wrd")},
        {"cards --pdf onto a symbolic link", "cards " + b + " --pdf " + in("soft.csv")},
        {"record onto a hard link", "record " + b + " --to 1 -o " + in("hard")},
        {"record onto a symbolic link", "record " + b + " --to 1 -o " + in("soft")},
    };
    for (const auto& [what, args] : cases) {
        SCOPED_TRACE(what);
        const CliResult r = Cli(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("bank being read"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(ReadAll(bank), before);
    }
    EXPECT_TRUE(fs::is_symlink(Path("player/soft.csv")));
    // A link to another file: written through, the link stays.
    Write("player/list.csv", "old");
    fs::create_symlink(Path("player/list.csv"), Path("list.csv"));
    ASSERT_EQ(Cli("export " + Quote(bank) + " " + Quote(Path("list.csv"))).status, 0);
    EXPECT_TRUE(fs::is_symlink(Path("list.csv")));
    EXPECT_NE(ReadAll(Path("player/list.csv")).find("bag"), std::string::npos);
}

// Every command prints its own usage for --help (and -h), whatever else is on the line; an
// empty path is one line about that argument, with nothing of the program's insides.
TEST_F(CliTest, EachCommandHasItsOwnHelpAndAnEmptyPathIsOneLine) {
    const CliResult all = Cli("help");
    ASSERT_EQ(all.status, 0);
    std::istringstream lines(all.out);
    int commands = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) != 0 || line.rfind("      ", 0) == 0) continue;
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        ++commands;
        for (const char* ask : {"--help", "some.wrd -h"}) {
            const CliResult r = Cli(name + " " + ask);
            EXPECT_EQ(r.status, 0) << name << " " << ask << ": " << r.err;
            EXPECT_EQ(r.out.rfind("usage: lintora-cli " + name + " ", 0), 0u) << r.out;
        }
    }
    EXPECT_GE(commands, 8);
    for (const char* args : {"show ''", "mark '' 1 1", "export '' out.csv", "cards '' -o .",
                             "import '' b.wrd"}) {
        SCOPED_TRACE(args);
        const CliResult r = Cli(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("lintora-cli: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("is empty"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
}  // namespace lintora

// lintora-cli end to end: exit status, one-line errors, and the word-bank commands working on
// each other's files.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "cli_fixture.h"
#include "common/text_encoding.h"

namespace lintora {
namespace {

constexpr char kWords[] =
    "word,phonetic,definition,flag\n"
    "apple,ˈæpl,n. 苹果,0\n"
    "bag,,\"n. 包, 袋\",1\n"
    "cat,kæt,n. 猫,0\n";

TEST_F(CliTest, ImportShowMarkExportWorkOnEachOthersFiles) {
    Write("words.csv", kWords);
    const std::string bank = Quote(Path("b.wrd"));
    const CliResult imported = Cli("import " + Quote(Path("words.csv")) + " " + bank);
    ASSERT_EQ(imported.status, 0);
    EXPECT_EQ(imported.out, "wrote 3 words to " + Path("b.wrd") + "\n");
    CliResult shown = Cli("show " + bank);
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out,
              "1\tapple\tˈæpl\tn. 苹果\t0\n"
              "2\tbag\t\tn. 包, 袋\t1\n"
              "3\tcat\tkæt\tn. 猫\t0\n");
    ASSERT_EQ(Cli("mark " + bank + " 3 1").status, 0);
    shown = Cli("show --new-only " + bank);  // options before the bank
    EXPECT_EQ(shown.out, "2\tbag\t\tn. 包, 袋\t1\n3\tcat\tkæt\tn. 猫\t1\n");
    EXPECT_EQ(Cli("show " + bank + " --from 2 --to 2").out, "2\tbag\t\tn. 包, 袋\t1\n");

    ASSERT_EQ(Cli("export " + bank + " " + Quote(Path("out.csv"))).status, 0);
    ASSERT_EQ(Cli("import " + Quote(Path("out.csv")) + " " + Quote(Path("c.wrd"))).status, 0);
    ASSERT_EQ(Cli("export " + Quote(Path("c.wrd")) + " " + Quote(Path("again.csv"))).status, 0);
    EXPECT_EQ(ReadAll(dir_ / "again.csv"), ReadAll(dir_ / "out.csv"));
}

// The README's first steps, before the window was ever started: an import into the learner's
// own word folder, which the tool fills with the bundled banks as the window's start does.
TEST_F(CliTest, TheLearnersWordFolderIsFilledBeforeTheWindowsFirstStart) {
    Write("words.csv", kWords);
    const std::string home = Path("home");
    fs::create_directories(home);
    const std::string env = "HOME=" + Quote(home) + " XDG_DATA_HOME=";
    const std::string word = home + "/.local/share/LintoraStudy/word";
    const CliResult imported =
        Cli("import " + Quote(Path("words.csv")) + " " + Quote(word + "/新增词库/我的单词.wrd"), env);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    EXPECT_TRUE(fs::is_regular_file(word + "/基础词汇/日常生活.wrd"));
    const CliResult banks = Cli("banks", env);
    ASSERT_EQ(banks.status, 0) << banks.err;
    EXPECT_NE(banks.out.find("新增词库\n    我的单词\n"), std::string::npos) << banks.out;
    EXPECT_NE(banks.out.find("基础词汇\n"), std::string::npos) << banks.out;
}

TEST_F(CliTest, ExportsAcceptOptionsOnEitherSideOfTheBank) {
    Write("words.csv", kWords);
    const std::string bank = Quote(Path("b.wrd"));
    ASSERT_EQ(Cli("import " + Quote(Path("words.csv")) + " " + bank).status, 0);
    fs::create_directories(dir_ / "cards");
    CliResult r = Cli("cards -o " + Quote(Path("cards")) + " --size small " + bank + " --to 2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "cards" / "0001.jpg"));
    EXPECT_TRUE(fs::exists(dir_ / "cards" / "0002.jpg"));
    EXPECT_FALSE(fs::exists(dir_ / "cards" / "0003.jpg"));
    r = Cli("words -o " + Quote(Path("list")) + " " + bank + " --from 3");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadAll(dir_ / "list.txt"), Utf8ToGbk("cat\r\nn. 猫\r\n\r\n\r\n"));
    r = Cli("record -o " + Quote(Path("rec")) + " --speed 1 " + bank + " --to 1");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(fs::file_size(dir_ / "rec.mp3"), 0u);
    EXPECT_EQ(ReadAll(dir_ / "rec.lrc").substr(ReadAll(dir_ / "rec.lrc").find("[00:00.00]")),
              Utf8ToGbk("[00:00.00]apple\r\n[00:01.00]n. 苹果\r\n"));
}

TEST_F(CliTest, CardsPrintsTheSelectionIntoOnePdf) {
    Write("words.csv", kWords);
    const std::string bank = Quote(Path("b.wrd"));
    ASSERT_EQ(Cli("import " + Quote(Path("words.csv")) + " " + bank).status, 0);
    const std::string pdf = Quote(Path("cards.pdf"));
    CliResult r = Cli("cards --pdf " + pdf + " --back --per-page 8 --page letter " + bank +
                      " --from 2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "wrote 2 cards on 2 pages to " + Path("cards.pdf") + "\n");
    std::string info;
    {
        FILE* pipe = popen(("pdfinfo " + pdf).c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::array<char, 256> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe)) info += buffer.data();
        pclose(pipe);
    }
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
}

TEST_F(CliTest, VoicesListsNameTabDescriptionAndRecordReadsWithEachOne) {
    const CliResult voices = Cli("voices");
    ASSERT_EQ(voices.status, 0) << voices.err;
    std::vector<std::string> names;
    std::istringstream lines(voices.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_GT(line.size(), tab + 1) << "no description: " << line;
        names.push_back(line.substr(0, tab));
    }
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "espeak-en-gb");

    Write("words.csv", kWords);
    const std::string bank = Quote(Path("b.wrd"));
    ASSERT_EQ(Cli("import " + Quote(Path("words.csv")) + " " + bank).status, 0);
    std::set<std::string> sounds;
    for (const std::string& name : names) {
        const CliResult r = Cli("record " + bank + " --to 1 -o " + Quote(Path(name)) + " --voice " +
                                name + " --speech-rate fast --speak-definitions");
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        sounds.insert(ReadAll(dir_ / (name + ".mp3")));
        // Spoken definitions leave the lyrics as they are.
        EXPECT_EQ(ReadAll(dir_ / (name + ".lrc"))
                      .substr(ReadAll(dir_ / (name + ".lrc")).find("[00:00.00]")),
                  Utf8ToGbk("[00:00.00]apple\r\n[00:02.00]n. 苹果\r\n"));
    }
    EXPECT_EQ(sounds.size(), names.size()) << "two voices made the same file";

    // The length it reports is the recording's own: at pace 1.0 the spoken definition, longer
    // than a step, holds the end back.
    const CliResult r = Cli("record " + bank + " --to 1 --speed 1 -o " + Quote(Path("slow")) +
                            " --speak-definitions");
    ASSERT_EQ(r.status, 0) << r.err;
    const size_t at = r.out.find("words, ");
    ASSERT_NE(at, std::string::npos) << r.out;
    const double reported = std::stod(r.out.substr(at + 7));
    EXPECT_GT(reported, 2.0) << r.out;
    const CliResult decoded = Run("mpg123 -q -w " + Quote(Path("slow.wav")) + " " +
                                  Quote(Path("slow.mp3")) + " && soxi -D " + Quote(Path("slow.wav")));
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_NEAR(std::stod(decoded.out), reported, 0.1);
}

// A list kept in KDE's trainers comes in, goes back out as KVTML that a second reader
// (Python's own XML parser) finds well-formed and complete, and comes in again as the same bank.
TEST_F(CliTest, KvtmlListsComeInAndGoBackOut) {
    Write("list.kvtml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<kvtml version=\"2.0\">\n"
          "<information><title>Fruit</title></information>\n"
          "<identifiers>\n"
          " <identifier id=\"0\"><name>English</name><locale>en</locale></identifier>\n"
          " <identifier id=\"1\"><name>Deutsch</name><locale>de</locale></identifier>\n"
          " <identifier id=\"2\"><name>中文</name><locale>zh_CN</locale></identifier>\n"
          "</identifiers>\n"
          "<entries>\n"
          " <entry id=\"0\"><translation id=\"0\"><text>apple</text>"
          "<pronunciation>ˈæpl</pronunciation></translation>"
          "<translation id=\"1\"><text>Apfel</text></translation>"
          "<translation id=\"2\"><text>n. 苹果</text></translation></entry>\n"
          " <entry id=\"1\"><inquery>true</inquery><translation id=\"0\"><text>pear &amp; plum"
          "</text></translation><translation id=\"1\"><text>Birne</text></translation>"
          "<translation id=\"2\"><text>梨和李子</text></translation></entry>\n"
          "</entries>\n"
          "</kvtml>\n");
    const std::string bank = Quote(Path("fruit.wrd"));
    CliResult r = Cli("import " + Quote(Path("list.kvtml")) + " " + bank);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Cli("show " + bank).out,
              "1\tapple\tˈæpl\tn. 苹果\t0\n"
              "2\tpear & plum\t\t梨和李子\t1\n");
    r = Cli("import --definition-lang de " + Quote(Path("list.kvtml")) + " " +
            Quote(Path("german.wrd")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Cli("show " + Quote(Path("german.wrd"))).out,
              "1\tapple\tˈæpl\tApfel\t0\n"
              "2\tpear & plum\t\tBirne\t1\n");

    ASSERT_EQ(Cli("export " + bank + " " + Quote(Path("out.kvtml"))).status, 0);
    r = Run("python3 " + Quote(std::string(LINTORA_SOURCE_DIR) + "/tests/cli/kvtml_outline.py") +
            " " + Quote(Path("out.kvtml")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "lesson\tfruit\t2\t1\n"
              "1\tapple\tˈæpl\tn. 苹果\t-\n"
              "2\tpear & plum\t\t梨和李子\tnew\n");

    r = Cli("import " + Quote(Path("out.kvtml")) + " " + Quote(Path("again.wrd")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Cli("show " + Quote(Path("again.wrd"))).out, Cli("show " + bank).out);
}

// A bank that went through KWordQuiz comes back as the same bank: its review history carries
// on.  The peers' new documents come in without their unfilled rows, and say so.
TEST_F(CliTest, ListsSavedByTheTrainersKeepTheBanksHistory) {
    const std::string lists = std::string(LINTORA_SOURCE_DIR) + "/tests/wordbank/peer_lists/";
    const std::string bank = Quote(Path("a.wrd"));
    // Each store of its own; the second grade of serial 7 in each, three days after the first.
    const auto second_grade = [&](const std::string& store, bool round_trip) {
        const std::string env = "XDG_DATA_HOME=" + Quote(Path(store)) + " TZ=UTC";
        EXPECT_EQ(Cli("import --replace " + Quote(lists + "bank.csv") + " " + bank, env).status,
                  0);
        EXPECT_EQ(Cli("review " + bank + " grade 7 good --at 2026-03-02T09:00:00Z", env).status,
                  0);
        if (round_trip) {
            const CliResult r =
                Cli("import --replace " + Quote(lists + "kwordquiz-saved.kvtml") + " " + bank, env);
            EXPECT_EQ(r.status, 0) << r.err;
        }
        return Cli("review " + bank + " grade 7 good --at 2026-03-05T09:00:00Z", env).out;
    };
    const std::string stayed = second_grade("stayed", false);
    EXPECT_EQ(second_grade("went-out", true), stayed);
    const std::string first = Cli("review " + bank + " grade 7 good --at 2026-03-05T09:00:00Z",
                                  "XDG_DATA_HOME=" + Quote(Path("fresh")) + " TZ=UTC")
                                  .out;
    EXPECT_NE(first, stayed) << "a first review is scheduled differently";

    const CliResult r = Cli("import " + Quote(lists + "parley-new.kvtml") + " " +
                            Quote(Path("fruit.wrd")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "wrote 2 words to " + Path("fruit.wrd") + "; skipped 13 empty entries\n");
}

// The text form KWordQuiz and Parley open in two columns, both ways.
TEST_F(CliTest, TextListsGoOutInTheTrainersFormAndComeBack) {
    Write("words.csv", kWords);
    const std::string bank = Quote(Path("b.wrd"));
    ASSERT_EQ(Cli("import " + Quote(Path("words.csv")) + " " + bank).status, 0);
    for (const char* name : {"list.txt", "list.TSV"}) {
        CliResult r = Cli("export " + bank + " " + Quote(Path(name)));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadAll(dir_ / name),
                  "Title:\tb\nAuthor:\t\napple\tn. 苹果\nbag\tn. 包, 袋\ncat\tn. 猫\n");
        r = Cli("import --replace " + Quote(Path(name)) + " " + Quote(Path("back.wrd")));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Cli("show " + Quote(Path("back.wrd"))).out,
                  "1\tapple\t\tn. 苹果\t0\n2\tbag\t\tn. 包, 袋\t0\n3\tcat\t\tn. 猫\t0\n");
    }
    // What the form cannot hold is said on stderr; the list is still written.
    Write("lines.csv", "word,phonetic,definition\nbook,,\"n. 书\nv. 预订\"\n");
    ASSERT_EQ(Cli("import --replace " + Quote(Path("lines.csv")) + " " + bank).status, 0);
    const CliResult r = Cli("export " + bank + " " + Quote(Path("lines.txt")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "lintora-cli: note: 1 word had tabs or line breaks, written as spaces (a "
                     "text list holds one line a word)\n");
    EXPECT_EQ(ReadAll(dir_ / "lines.txt"), "Title:\tb\nAuthor:\t\nbook\tn. 书 v. 预订\n");
    // A .csv stays the program's own five columns.
    ASSERT_EQ(Cli("export " + bank + " " + Quote(Path("out.csv"))).status, 0);
    EXPECT_EQ(ReadAll(dir_ / "out.csv").substr(0, 36), "word,phonetic,definition,flag,serial");
}

// The commands that work on banks start without Qt; word lists need Qt Core, and only the
// picture and sound commands load Qt Gui (Qt Multimedia is loaded by none).  Qt keeps its diagnostics to itself
// (here: the runtime folder it complains about when unset).
TEST_F(CliTest, OnlyWhatACommandNeedsIsLoadedAndQtStaysQuiet) {
    Write("words.csv", kWords);
    const std::string bank = Quote(Path("b.wrd"));
    ASSERT_EQ(Cli("import " + Quote(Path("words.csv")) + " " + bank).status, 0);
    fs::create_directories(dir_ / "cards");
    struct Case {
        std::string args;
        std::string qt_modules;  // the Qt modules the command loads
    };
    const Case cases[] = {
        {"banks " + Quote(dir_.string()), ""},
        {"show " + bank, ""},
        {"dump " + bank + " devavozuz", ""},
        {"mark " + bank + " 1 1", ""},
        {"words " + bank + " -o " + Quote(Path("list")), ""},
        {"export " + bank + " " + Quote(Path("out.csv")), "Core"},
        {"import " + Quote(Path("words.csv")) + " " + Quote(Path("c.wrd")) + " --replace", "Core"},
        // One plug-in holds both: a sound command loads the picture library too.
        {"cards " + bank + " -o " + Quote(Path("cards")) + " --to 1", "Core Gui"},
        {"record " + bank + " -o " + Quote(Path("rec")) + " --to 1", "Core Gui"},
    };
    for (const Case& c : cases) {
        // The libraries the dynamic linker initialises.
        const CliResult traced =
            Cli(c.args + " 2>&1 | grep -oE 'calling init: .*libQt6[A-Za-z]+' >&2", "LD_DEBUG=libs");
        for (const std::string module : {"Core", "Gui", "Multimedia"}) {
            const bool loaded = traced.err.find("libQt6" + module) != std::string::npos;
            const bool expected = c.qt_modules.find(module) != std::string::npos;
            EXPECT_EQ(loaded, expected) << c.args << ": Qt " << module;
        }
        const CliResult quiet = Cli(c.args, "XDG_RUNTIME_DIR=");
        EXPECT_EQ(quiet.status, 0) << c.args << ": " << quiet.err;
        EXPECT_EQ(quiet.err, "") << c.args;
    }
}

TEST_F(CliTest, FailuresExitNonZeroWithOneLineOnStderr) {
    Write("bad.csv", "word,phonetic,definition,flag\napple,,x,2\n,,y,0\n");
    Write("bad.kvtml", "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><locale>en"
                       "</locale></identifier></identifiers><entries><entry id=\"4\"><translation "
                       "id=\"0\"><comment>释义</comment></translation></entry></entries></kvtml>");
    Write("words.csv", kWords);
    ASSERT_EQ(Cli("import " + Quote(Path("words.csv")) + " " + Quote(Path("b.wrd"))).status, 0);
    const std::string bank = Quote(Path("b.wrd"));
    const std::string cases[] = {
        "",
        "nosuchcommand",
        "import " + Quote(Path("bad.csv")) + " " + Quote(Path("bad.wrd")),
        "import " + Quote(Path("words.csv")) + " " + bank,  // exists already
        "show " + Quote(Path("missing.wrd")),
        "show " + bank + " --from 3 --to 2",
        "show " + bank + " --from x",
        "mark " + bank + " 99 1",
        "mark " + bank + " 1 2",
        "dump " + Quote(Path("words.csv")),
        "import " + Quote(Path("bad.kvtml")) + " " + Quote(Path("bad.wrd")),
        "import " + Quote(Path("words.csv")) + " " + Quote(Path("bad.wrd")) + " --word-lang de",
        "export " + bank + " " + Quote(Path("no/such/folder/list.kvtml")),
        "record " + bank + " -o " + Quote(Path("r")) + " --speed 5",
        "cards " + bank + " --pdf " + Quote(Path("c.pdf")) + " --per-page 9",
        "cards " + bank + " --pdf " + Quote(Path("c.pdf")) + " --page a5",
        "cards " + bank + " --pdf " + Quote(Path("c.pdf")) + " -o " + Quote(Path("")),
        "cards " + bank + " --pdf " + Quote(Path("c.pdf")) + " --from 9",
        "cards " + bank + " -o " + Quote(Path("")) + " --back",
        "record " + bank + " -o " + Quote(Path("r")) + " --voice no-such-voice",
        "record " + bank + " -o " + Quote(Path("r")) + " --speech-rate quick",
        "voices extra",
    };
    for (const std::string& args : cases) {
        const CliResult r = Cli(args);
        EXPECT_NE(r.status, 0) << args;
        ASSERT_FALSE(r.err.empty()) << args;
        if (!args.empty()) {
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << args << ": " << r.err;
        }
    }
    EXPECT_FALSE(fs::exists(dir_ / "bad.wrd"));  // nothing written on a bad row
    EXPECT_FALSE(fs::exists(dir_ / "c.pdf"));
    EXPECT_NE(Cli("import " + Quote(Path("bad.csv")) + " x.wrd").err.find("line 3"),
              std::string::npos);
    EXPECT_NE(Cli("import " + Quote(Path("bad.kvtml")) + " x.wrd").err.find("entry 4"),
              std::string::npos);
}

// Every command that writes a file: a read-only file in its place is refused with the system's
// error and stays as it was; a writable one is replaced, keeps its permission bits and gets a new time.
TEST_F(CliTest, EveryWriterRefusesAReadOnlyTargetAndKeepsAReplacedFilesMode) {
    Write("words.csv", kWords);
    const std::string bank = Quote(Path("b.wrd"));
    ASSERT_EQ(Cli("import " + Quote(Path("words.csv")) + " " + bank).status, 0);
    fs::create_directories(dir_ / "cards");
    struct Case {
        std::string target;  // relative to the test folder
        std::string args;
    };
    const Case cases[] = {
        {"cards/0001.jpg", "cards " + bank + " -o " + Quote(Path("cards")) + " --to 1"},
        {"list.txt", "words " + bank + " -o " + Quote(Path("list"))},
        {"rec.mp3", "record " + bank + " -o " + Quote(Path("rec")) + " --to 1 --speed 1"},
        {"rec.lrc", "record " + bank + " -o " + Quote(Path("rec")) + " --to 1 --speed 1"},
        {"out.csv", "export " + bank + " " + Quote(Path("out.csv"))},
        {"other.wrd", "import " + Quote(Path("words.csv")) + " " + Quote(Path("other.wrd")) +
                          " --replace"},
    };
    for (const Case& c : cases) {
        const fs::path target = dir_ / c.target;
        std::error_code ec;
        for (const char* pair : {"rec.mp3", "rec.lrc"}) fs::remove(dir_ / pair, ec);
        Write(c.target, "the learner's own file");
        ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
        CliResult r = Cli(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(ReadAll(target), "the learner's own file") << c.args;
        EXPECT_EQ(fs::status(target).permissions(), fs::perms(0444)) << c.args;
        // The MP3 and its lyrics come together or not at all.
        if (c.target == "rec.mp3" || c.target == "rec.lrc") {
            EXPECT_FALSE(fs::exists(dir_ / (c.target == "rec.mp3" ? "rec.lrc" : "rec.mp3")));
        }

        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        const struct timespec times[2] = {{1000000000, 0}, {1100000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, target.c_str(), times, 0), 0);
        r = Cli(c.args);
        ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
        EXPECT_NE(ReadAll(target), "the learner's own file") << c.args;
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << c.args;
        EXPECT_GT(st.st_mtim.tv_sec, 1100000000) << c.args << ": a new file has its own time";
    }
    // No temporary file is left anywhere.
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
}

// A bank with one word whose definition cannot be read: exports that leave it out say so.
TEST_F(CliTest, ExportsThatSkipWordsSaySoAndReplaceNothing) {
    Write("words.csv", kWords);
    ASSERT_EQ(Cli("import " + Quote(Path("words.csv")) + " " + Quote(Path("b.wrd"))).status, 0);
    // Damage the header of "n. 猫" (UTF-16 in the bank): stored inline, it now claims to lie on a
    // page past the end.  Its row can still be listed, not read.
    std::string bank = ReadAll(dir_ / "b.wrd");
    const std::string cat_definition("n\0.\0 \0\x2b\x73", 8);
    const size_t at = bank.find(cat_definition);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bank.find(cat_definition, at + 1), std::string::npos);
    bank.replace(at - 9, 5, std::string("\x40\x00\xff\xff\xff", 5));
    Write("b.wrd", bank);
    EXPECT_EQ(Cli("show " + Quote(Path("b.wrd")) + " --new-only").status, 0);

    // The word list leaves the word out; the bank export, meant to be imported again, stops.
    struct Case {
        std::string args;
        std::string target;
        std::string message;
        bool writes_the_rest;  // when no file is there yet
    } cases[] = {
        {"words " + Quote(Path("b.wrd")) + " -o " + Quote(Path("list")), "list.txt",
         "1 of 3 words could not be read", true},
        {"export " + Quote(Path("b.wrd")) + " " + Quote(Path("out.csv")), "out.csv",
         "past the end of the file", false},
    };
    for (const Case& c : cases) {
        // An older export stays as it was.
        Write(c.target, "an older, complete export");
        CliResult r = Cli(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(ReadAll(dir_ / c.target), "an older, complete export");
        fs::remove(dir_ / c.target);
        r = Cli(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        ASSERT_EQ(fs::exists(dir_ / c.target), c.writes_the_rest) << c.args;
        if (c.writes_the_rest) {
            const std::string written = ReadAll(dir_ / c.target);
            EXPECT_NE(written.find("bag"), std::string::npos) << c.args;
            EXPECT_EQ(written.find("cat"), std::string::npos) << c.args;
        }
    }
    fs::create_directories(dir_ / "cards");
    const CliResult r = Cli("cards " + Quote(Path("b.wrd")) + " -o " + Quote(Path("cards")));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("1 of 3 cards not written"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "cards" / "0001.jpg"));
}

// Files that are no banks, or banks whose pages were damaged: every command ends at once with
// one line of error and a non-zero status, and writes nothing.
TEST_F(CliTest, OddAndDamagedBanksEndInOneLineErrors) {
    Write("words.csv", kWords);
    ASSERT_EQ(Cli("import " + Quote(Path("words.csv")) + " " + Quote(Path("b.wrd"))).status, 0);
    const std::string good = ReadAll(dir_ / "b.wrd");
    // The user table's data page: the last page of a bank this small.
    const size_t data_page = good.size() / 4096 - 1;
    ASSERT_EQ(good[data_page * 4096], 1);
    fs::create_directories(dir_ / "folder.wrd");
    ASSERT_EQ(::mkfifo(Path("pipe.wrd").c_str(), 0644), 0);
    std::string zeroed = good;
    std::fill_n(zeroed.begin() + data_page * 4096, 4096, '\0');
    Write("zeroed.wrd", zeroed);
    std::string retyped = good;
    retyped[data_page * 4096] = 2;
    Write("retyped.wrd", retyped);
    const std::string banks[] = {Path("folder.wrd"), Path("pipe.wrd"), "/dev/zero",
                                 Path("zeroed.wrd"), Path("retyped.wrd")};
    for (const std::string& bank : banks) {
        for (const std::string& command :
             {"show " + Quote(bank), "mark " + Quote(bank) + " 1 1",
              "dump " + Quote(bank) + " devavozuz",
              "import " + Quote(bank) + " " + Quote(Path("x.wrd")),
              "words " + Quote(bank) + " -o " + Quote(Path("list"))}) {
            const CliResult r = Cli(command);
            EXPECT_NE(r.status, 0) << command;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << command << ": " << r.err;
            EXPECT_NE(r.err.find(fs::path(bank).filename().string()), std::string::npos)
                << command << ": " << r.err;
        }
    }
    EXPECT_FALSE(fs::exists(dir_ / "list.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "x.wrd"));
    // Neither listed as a bank.
    fs::create_directories(dir_ / "word" / "cet4");
    fs::rename(dir_ / "folder.wrd", dir_ / "word" / "cet4" / "folder.wrd");
    fs::rename(dir_ / "pipe.wrd", dir_ / "word" / "cet4" / "pipe.wrd");
    fs::copy_file(dir_ / "b.wrd", dir_ / "word" / "cet4" / "unit1.wrd");
    const CliResult r = Cli("banks " + Quote(Path("word")));
    EXPECT_EQ(r.out, "cet4\n    unit1\n");
}

TEST_F(CliTest, DumpPrintsTablesAndCsvOfAnyJetFile) {
    Write("words.csv", kWords);
    const std::string bank = Quote(Path("b.wrd"));
    ASSERT_EQ(Cli("import " + Quote(Path("words.csv")) + " " + bank).status, 0);
    EXPECT_EQ(Cli("dump " + bank).out, "devavozuz\n");
    const CliResult r = Cli("dump " + bank + " DEVAVOZUZ");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "序号,单词,音标,释义,过滤");
    EXPECT_NE(r.out.find("2,\"bag\",,\"n. 包, 袋\",\"1\""), std::string::npos) << r.out;
}

// Reviews go to a store in a data folder of the test's own, with days counted in UTC.
class ReviewCliTest : public CliTest {
  protected:
    void SetUp() override {
        CliTest::SetUp();
        setenv("TZ", "UTC", 1);
        Write("words.csv", kWords);
        bank_ = Quote(Path("b.wrd"));
        ASSERT_EQ(Cli("import " + Quote(Path("words.csv")) + " " + bank_).status, 0);
    }
    std::string bank_;
};

TEST_F(ReviewCliTest, GradesPrintTheScheduleAndDueListsFollowIt) {
    CliResult r = Cli("review " + bank_ + " due --at 2026-01-01T08:00:00Z");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\tapple\n2\tbag\n3\tcat\n") << "new words enter in serial order";
    const std::pair<const char*, const char*> grades[] = {
        // Due days print as the moment they begin; 良好 waits longer than 困难 (two days).
        {"1 good --at 2026-01-01T08:00:00Z", "1\t2026-01-04T00:00:00+00:00\t2.3065\t2.1181\t3\n"},
        {"3 easy --at 2026-01-01T08:05:00Z", "3\t2026-01-09T00:00:00+00:00\t8.2956\t1.0000\t8\n"},
        {"2 again --at 2026-01-01T08:10:00Z", "2\t2026-01-02T00:00:00+00:00\t0.2120\t6.4133\t1\n"},
        {"--at 2026-01-03T08:00:00Z 1 good",
         "1\t2026-01-14T00:00:00+00:00\t10.9643\t2.1112\t11\n"},
        // Two calendar days after the lapse, given in China's time.
        {"2 hard --at 2026-01-03T16:00:00+08:00",
         "2\t2026-01-05T00:00:00+00:00\t1.5477\t7.6042\t2\n"},
    };
    for (const auto& [args, line] : grades) {
        r = Cli("review " + bank_ + " grade " + args);
        ASSERT_EQ(r.status, 0) << args << ": " << r.err;
        EXPECT_EQ(r.out, line) << args;
    }
    // 忘记 marked bag as a new word in the bank.
    EXPECT_EQ(Cli("show --new-only " + bank_).out, "2\tbag\t\tn. 包, 袋\t1\n");
    EXPECT_EQ(Cli("review " + bank_ + " due --at 2026-01-09T00:00:00Z").out, "2\tbag\n3\tcat\n");
    EXPECT_EQ(Cli("review " + bank_ + " due --at 2026-01-04T00:00:00Z").out, "");
}

TEST_F(ReviewCliTest, BadReviewArgumentsFailWithoutTouchingTheStore) {
    const char* bad[] = {"grade 1 great", "grade 9 good", "grade one good", "due --at tomorrow",
                         "grade 1", "later"};
    for (const char* args : bad) {
        const CliResult r = Cli("review " + bank_ + " " + args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
    EXPECT_EQ(Cli("review " + bank_ + " due --at 2026-01-01T08:00:00Z").out,
              "1\tapple\n2\tbag\n3\tcat\n");
}

// A learner's date is their local day: in New York "--at 2026-01-03" is that day's start there,
// not the evening before; a time without an offset is local; the due day prints with the
// zone's offset, which changes with daylight saving.
TEST_F(ReviewCliTest, DatesAndTimesAreTheLearnersLocalOnes) {
    const std::string zone = "TZ=America/New_York";
    const std::pair<const char*, const char*> grades[] = {
        {"1 again --at 2026-01-03", "1\t2026-01-04T00:00:00-05:00\t0.2120\t6.4133\t1\n"},
        {"2 again --at 2026-03-07T23:30", "2\t2026-03-08T00:00:00-05:00\t0.2120\t6.4133\t1\n"},
        {"3 again --at 2026-03-08T04:59:00Z", "3\t2026-03-08T00:00:00-05:00\t0.2120\t6.4133\t1\n"},
    };
    for (const auto& [args, line] : grades) {
        const CliResult r = Cli("review " + bank_ + " grade " + args, zone);
        ASSERT_EQ(r.status, 0) << args << ": " << r.err;
        EXPECT_EQ(r.out, line) << args;
    }
    EXPECT_EQ(Cli("review " + bank_ + " due --at 2026-01-03T23:59", zone).out, "");
    EXPECT_EQ(Cli("review " + bank_ + " due --at 2026-01-04", zone).out, "1\tapple\n");
    EXPECT_EQ(Cli("review " + bank_ + " due --at 2026-03-08", zone).out,
              "1\tapple\n2\tbag\n3\tcat\n");
}

TEST_F(ReviewCliTest, RecordDueRendersExactlyTodaysWords) {
    ASSERT_EQ(Cli("review " + bank_ + " grade 1 again --at 2026-01-01T08:00:00Z").status, 0);
    ASSERT_EQ(Cli("review " + bank_ + " grade 2 easy --at 2026-01-01T08:00:00Z").status, 0);
    ASSERT_EQ(Cli("review " + bank_ + " grade 3 good --at 2026-01-01T08:00:00Z").status, 0);
    // On 2026-01-02 only apple (again, one day) is due, and no new word is left.
    const CliResult r = Cli("record " + bank_ + " --due --at 2026-01-02T09:00:00Z --speed 1 -o " +
                            Quote(Path("today")));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string lrc = ReadAll(dir_ / "today.lrc");
    EXPECT_EQ(lrc.substr(lrc.find("[00:00.00]")),
              Utf8ToGbk("[00:00.00]apple\r\n[00:01.00]n. 苹果\r\n"));
    EXPECT_GT(fs::file_size(dir_ / "today.mp3"), 0u);
    // Earlier, on the first day, everything has been reviewed: nothing to record.
    const CliResult none =
        Cli("record " + bank_ + " --due --at 2026-01-01T09:00:00Z -o " + Quote(Path("none")));
    EXPECT_EQ(none.status, 1);
    EXPECT_FALSE(fs::exists(dir_ / "none.mp3"));
}

// A drill through a pipe: prompts and verdicts on stdout, each answer graded into the store
// with the schedule `review … grade` gives for the same grade at the same moment.
TEST_F(ReviewCliTest, APracticeSessionScriptedThroughAPipe) {
    const std::string at = " --at 2026-01-01T08:00:00Z";
    // apple right; bag with two letters swapped (a short word: wrong); cat after hearing it
    // again (an empty line): hard.
    const CliResult r = Run("{ printf 'Apple \\nbga\\n\\ncat\\n' | env timeout 60 " +
                            Quote(LINTORA_CLI) + " practice " + bank_ +
                            " --mode dictation --silent --seed 3" + at + "; }");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[1/3] dictation: type the word you hear"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("right -> apple [ˈæpl] n. 苹果\tgood\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("wrong: b[ga] -> bag n. 包, 袋\tagain\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("right -> cat [kæt] n. 猫\thard\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("right 1, slips 1, wrong 1; look again: bag cat\n"), std::string::npos)
        << r.out;
    // The same grades through `review grade`, in a store of their own.
    setenv("XDG_DATA_HOME", Path("other").c_str(), 1);
    for (const char* grade : {"1 good", "2 again", "3 hard"}) {
        const CliResult line = Cli("review " + bank_ + " grade " + grade + at);
        ASSERT_EQ(line.status, 0) << line.err;
        EXPECT_NE(r.out.find(line.out), std::string::npos) << grade << ": " << line.out << r.out;
    }
    setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    EXPECT_EQ(Cli("show --new-only " + bank_).out, "2\tbag\t\tn. 包, 袋\t1\n");
    EXPECT_EQ(Cli("review " + bank_ + " due --at 2026-01-02T09:00:00Z").out, "2\tbag\n");
}

TEST_F(ReviewCliTest, TheSameSeedAsksTheSameChoices) {
    std::string first;
    for (const char* folder : {"one", "two"}) {
        setenv("XDG_DATA_HOME", Path(folder).c_str(), 1);
        const CliResult r = Run("{ printf '1\\n7\\n2\\n' | env timeout 60 " + Quote(LINTORA_CLI) +
                                " practice " + bank_ +
                                " --mode choice --silent --seed 99 --count 2"
                                " --at 2026-01-01T08:00:00Z; }");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("answer with a number from 1 to 3"), std::string::npos) << r.out;
        if (first.empty()) first = r.out;
        EXPECT_EQ(r.out, first);
    }
    EXPECT_NE(first.find("[2/2] choice: bag\n"), std::string::npos) << first;
    const char* bad[] = {"--mode typing", "--mode choice --count 0", "--mode choice --seed x", ""};
    for (const char* args : bad) {
        const CliResult r = Cli("practice " + bank_ + " --silent " + args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
}

TEST_F(CliTest, DictationWritesTheRecordingTheNumbersAndTheSheet) {
    Write("words.csv", kWords);
    const std::string bank = Quote(Path("b.wrd"));
    ASSERT_EQ(Cli("import " + Quote(Path("words.csv")) + " " + bank).status, 0);
    const CliResult r = Cli("dictation " + bank + " --from 2 -o " + Quote(Path("lesson")) +
                            " --repeat 1 --gap 0.5 --lrc-encoding utf-8");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("wrote " + Path("lesson") + ".mp3 (2 words"), 0u) << r.out;
    const std::string lrc = ReadAll(dir_ / "lesson.lrc");
    EXPECT_TRUE(lrc.find("]第 2 个\r\n") != std::string::npos ||
                lrc.find("]Number 2\r\n") != std::string::npos)
        << lrc;
    EXPECT_EQ(lrc.find("bag"), std::string::npos) << lrc;
    EXPECT_EQ(lrc.find("cat"), std::string::npos) << lrc;
    const CliResult key = Run("pdftotext " + Quote(Path("lesson.pdf")) + " -");
    ASSERT_EQ(key.status, 0) << key.err;
    EXPECT_NE(key.out.find("cat"), std::string::npos) << key.out;
    EXPECT_NE(key.out.find("n. 包, 袋"), std::string::npos) << key.out;
    EXPECT_EQ(Cli("dictation " + bank + " -o " + Quote(Path("x")) + " --repeat 9").status, 1);
    EXPECT_EQ(Cli("dictation " + bank + " --from 3 --to 2 -o " + Quote(Path("x"))).status, 1);
    EXPECT_FALSE(fs::exists(dir_ / "x.mp3"));
}

}  // namespace
}  // namespace lintora

/*
 * Renders a three-word lesson with tags and checks that the MP3 carries an ID3v2.4 tag whose
 * title, album, artist, unsynchronized lyrics and millisecond-stamped synchronized lyrics agree
 * with the lyrics file written beside it. The fixture renders once per test and reads the lyric
 * stamps back with its own parser. TagLib and, when installed, mutagen then read the tag
 * independently and must report the same stamps and texts. TimedLyricLines, the parser of lyrics
 * text, is tested alone on small inputs.
 */
#include "recording/mp3_tags.h"

#include <gtest/gtest.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/unsynchronizedlyricsframe.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <regex>

#include "recording/instant_render.h"
#include "recording_test_support.h"

namespace lintora::recording {
namespace {

using testing::ReadBytes;
using testing::RunCommand;

// The stamps of a lyrics file as a player reads them, in milliseconds.
std::vector<uint32_t> StampsOfLrcFile(const std::string& bytes) {
    std::vector<uint32_t> stamps;
    // Only lines opening with a two-digit minutes:seconds.hundredths stamp count; header tags such
    // as [ti:...] do not match.
    const std::regex stamp(R"(^\[(\d\d):(\d\d)\.(\d\d)\])");
    std::smatch m;
    std::istringstream lines(bytes);
    // getline splits at \n and leaves the \r on each line, which the anchored regex never reaches.
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, m, stamp)) {
            // E.g. [01:05.25] gives (1 × 60 + 5) × 1000 + 25 × 10 = 65250 ms.
            stamps.push_back(static_cast<uint32_t>((std::stoi(m[1]) * 60 + std::stoi(m[2])) * 1000 +
                                                   std::stoi(m[3]) * 10));
        }
    }
    return stamps;
}

TEST(TimedLyricLinesTest, ReadsStampsAndTextsOfTheLyrics) {
    struct Case {
        std::string lrc;
        std::vector<std::pair<uint32_t, std::string>> lines;
    };
    const Case cases[] = {
        {"[ti:LintoraDeck]\r\n[ar:LintoraStudy]\r\n[by:Orvane]\r\n[offset:500]\r\n"
         "[00:00.00]apple\r\n[00:02.00]n. 苹果",
         {{0, "apple"}, {2000, "n. 苹果"}}},
        // Hours are dropped from the clock, so minutes stay below 60; fractions of 1-3 digits.
        {"[59:58.00]late\r\n[01:02.5]half\r\n[01:02.125]fine",
         {{3598000, "late"}, {62500, "half"}, {62125, "fine"}}},
        // A definition holding a line break continues on the next line; brackets are text.
        {"[00:04.00]n. [计] 位\r\nv. 咬\r\n[00:06.00]", {{4000, "n. [计] 位\nv. 咬"}, {6000, ""}}},
        {"[ti:only a header]", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<uint32_t, std::string>> got;
        for (const LyricLine& line : TimedLyricLines(c.lrc)) got.emplace_back(line.ms, line.text);
        EXPECT_EQ(got, c.lines) << c.lrc;
    }
}

class Mp3TagsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Serials 7 to 9 give the title its range; bit's definition holds a CR LF, which the
        // lyrics must flatten.
        words_ = {
            {"apple", "n. 苹果", 7}, {"bit", "n. [计] 位\r\nv. 咬", 8}, {"zoo", "n. 动物园", 9}};
        RenderOptions options;
        options.bank = "四级 词汇";
        options.lrc_encoding = LrcEncoding::kUtf8;
        name_ = dir_.filePath("lesson").toStdString();
        // Rendered once in SetUp with UTF-8 lyrics, so the tests compare texts directly with UTF-8
        // strings.
        ASSERT_TRUE(InstantRender(words_, 2000, &tone_, name_, options).ok());
        lrc_ = ReadBytes(name_ + ".lrc");
        stamps_ = StampsOfLrcFile(lrc_);
        // Two stamped lines per word.
        ASSERT_EQ(stamps_.size(), 6u);
    }

    std::vector<std::string> Texts() const {
        // The break in bit's definition is a space in the lyrics: one line, one stamp.
        return {"apple", "n. 苹果", "bit", "n. [计] 位 v. 咬", "zoo", "n. 动物园"};
    }

    QTemporaryDir dir_;
    testing::ToneSynthesizer tone_;
    std::vector<RecordingWord> words_;
    std::string name_, lrc_;
    std::vector<uint32_t> stamps_;
};

TEST_F(Mp3TagsTest, TagLibReadsTitleAlbumArtistAndBothLyrics) {
    // The lyrics file is exactly what it was before tags existed.
    EXPECT_EQ(lrc_, LrcFileBytes(RenderLrcText(words_, 2000), LrcEncoding::kUtf8));

    TagLib::MPEG::File file((name_ + ".mp3").c_str());
    ASSERT_TRUE(file.isValid());
    ASSERT_TRUE(file.hasID3v2Tag());
    EXPECT_FALSE(file.hasID3v1Tag());
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    EXPECT_EQ(tag->header()->majorVersion(), 4u);
    // The title is the bank name followed by the first and last serials, 7-9 here.
    EXPECT_EQ(tag->title().to8Bit(true), "四级 词汇 7-9");
    EXPECT_EQ(tag->album().to8Bit(true), "四级 词汇");
    EXPECT_EQ(tag->artist().to8Bit(true), "LintoraStudy");
    // Still the full recording behind the tag.
    EXPECT_NEAR(file.audioProperties()->lengthInMilliseconds(), 12000, 100);

    const auto uslt = tag->frameListMap()["USLT"];
    ASSERT_EQ(uslt.size(), 1u);
    std::string plain;
    // The unsynchronized lyrics are the six texts joined with \n, without stamps.
    for (const std::string& text : Texts()) plain += (plain.empty() ? "" : "\n") + text;
    EXPECT_EQ(
        static_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame*>(uslt.front())->text().to8Bit(true),
        plain);

    const auto sylt_frames = tag->frameListMap()["SYLT"];
    ASSERT_EQ(sylt_frames.size(), 1u);
    const auto* sylt = static_cast<TagLib::ID3v2::SynchronizedLyricsFrame*>(sylt_frames.front());
    // Times are absolute milliseconds, so they compare directly with the lyrics file's stamps
    // converted to ms.
    EXPECT_EQ(sylt->timestampFormat(),
              TagLib::ID3v2::SynchronizedLyricsFrame::AbsoluteMilliseconds);
    std::vector<uint32_t> times;
    std::vector<std::string> texts;
    for (const auto& line : sylt->synchedText()) {
        times.push_back(line.time);
        texts.push_back(line.text.to8Bit(true));
    }
    // The tag and the lyrics file stamp every line alike.
    EXPECT_EQ(times, stamps_);
    EXPECT_EQ(texts, Texts());
}

TEST_F(Mp3TagsTest, MutagenReadsTheSameTags) {
    // Debian's interpreter, the one python3-mutagen installs into.
    const std::string python = "/usr/bin/python3";
    if (RunCommand(python + " -c 'import mutagen' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3-mutagen is not installed";
    }
    // The script prints one JSON object with the ID3 version, the three text frames, each USLT
    // text, and each SYLT frame's format and (time, text) pairs.
    const std::string script =
        "import json, sys\n"
        "from mutagen.id3 import ID3\n"
        "t = ID3(sys.argv[1])\n"
        "sylt = t.getall('SYLT')\n"
        "print(json.dumps({'version': t.version[1], 'title': str(t['TIT2']),\n"
        "  'album': str(t['TALB']), 'artist': str(t['TPE1']),\n"
        "  'uslt': [f.text for f in t.getall('USLT')],\n"
        "  'sylt_format': [f.format for f in sylt],\n"
        "  'sylt': [[time, text] for f in sylt for text, time in f.text]}))\n";
    const std::string script_path = dir_.filePath("read_tags.py").toStdString();
    testing::WriteBytes(script_path, script);
    std::string out;
    // Each path is single-quoted so the shell passes it as one argument.
    ASSERT_EQ(RunCommand(python + " '" + script_path + "' '" + name_ + ".mp3'", &out), 0) << out;
    const QJsonObject tags = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
    // An empty object means the output was not valid JSON; the raw output is shown with the
    // failure.
    ASSERT_FALSE(tags.isEmpty()) << out;
    EXPECT_EQ(tags["version"].toInt(), 4);
    EXPECT_EQ(tags["title"].toString().toStdString(), "四级 词汇 7-9");
    EXPECT_EQ(tags["album"].toString().toStdString(), "四级 词汇");
    EXPECT_EQ(tags["artist"].toString().toStdString(), "LintoraStudy");
    const QJsonArray uslt = tags["uslt"].toArray();
    ASSERT_EQ(uslt.size(), 1);
    EXPECT_EQ(uslt[0].toString().split('\n').size(), 6);      // six lines, none with a break
    EXPECT_EQ(tags["sylt_format"].toArray(), QJsonArray{2});  // absolute milliseconds
    std::vector<uint32_t> times;
    std::vector<std::string> texts;
    for (const QJsonValue& line : tags["sylt"].toArray()) {
        times.push_back(static_cast<uint32_t>(line.toArray()[0].toInt()));
        // The script writes each pair as [time, text], read here in that order.
        texts.push_back(line.toArray()[1].toString().toStdString());
    }
    EXPECT_EQ(times, stamps_);
    EXPECT_EQ(texts, Texts());
}

TEST(TagMp3Test, AMissingFileIsAnError) {
    EXPECT_TRUE(TagMp3File("/nonexistent/x.mp3", {}).IsNotFound());
}

}  // namespace
}  // namespace lintora::recording

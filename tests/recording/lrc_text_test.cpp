#include "recording/lrc_text.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "recording/instant_render.h"
#include "recording/mp3_tags.h"
#include "recording_test_support.h"

namespace lintora::recording {
namespace {

using testing::ReadBytes;

constexpr std::string_view kHeaderBytes =
    "[ti:LintoraDeck]\r\n[ar:LintoraStudy]\r\n[by:Orvane]\r\n[offset:500]\r\n";

// Each line carries its step's own time in hundredths: at pace 0.5 or 1.5 the definition lines
// fall between whole seconds, and a word and its definition never share a stamp.
TEST(LrcStampTest, StepTimesInHundredths) {
    const struct {
        int64_t ms;
        const char* stamp;
    } cases[] = {
        {0, "00:00.00"},          {500, "00:00.50"},        {1500, "00:01.50"},
        {1999, "00:01.99"},       {2000, "00:02.00"},       {2009, "00:02.00"},
        {65'250, "01:05.25"},     {3'599'990, "59:59.99"},  {3'600'000, "60:00.00"},
        {3'725'500, "62:05.50"},  {6'000'000, "100:00.00"}, {-5, "00:00.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(StampText(c.ms), c.stamp) << c.ms << " ms";
    EXPECT_EQ(WholeSeconds(1960), 2) << "the clock label still forgives a step 40 ms early";
}

TEST(LrcTextTest, HalfSecondPacesStampEveryLineApart) {
    const std::vector<RecordingWord> words = {{"apple", "n. 苹果"}, {"pear", "n. 梨"}};
    EXPECT_EQ(RenderLrcText(words, 500),
              "[ti:LintoraDeck]\r\n[ar:LintoraStudy]\r\n[by:Orvane]\r\n[offset:500]\r\n"
              "[00:00.00]apple\r\n[00:00.50]n. 苹果\r\n[00:01.00]pear\r\n[00:01.50]n. 梨");
    EXPECT_NE(RenderLrcText(words, 1500).find("[00:01.50]n. 苹果\r\n[00:03.00]pear\r\n[00:04.50]"),
              std::string::npos);
}

// Past an hour the minutes go on (a player would otherwise jump back to the start).
TEST(LrcTextTest, ARenderLongerThanAnHourHasRisingStamps) {
    std::vector<RecordingWord> words;
    for (int i = 0; i < 1000; ++i) words.push_back({"w" + std::to_string(i), "d"});
    const std::string text = RenderLrcText(words, 2000) + "\r\n";  // 4000 s
    std::vector<int64_t> seconds;  // of every timed line, after the four header lines
    size_t line = 0;
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        if (line++ < 4) continue;
        const size_t colon = text.find(':', at);
        seconds.push_back(std::stoll(text.substr(at + 1, colon - at - 1)) * 60 +
                          std::stoll(text.substr(colon + 1, 2)));
    }
    ASSERT_EQ(seconds.size(), 2000u);
    for (size_t i = 1; i < seconds.size(); ++i) ASSERT_GT(seconds[i], seconds[i - 1]) << i;
    EXPECT_EQ(seconds.back(), 3998);
    EXPECT_NE(text.find("\r\n[61:20.00]w920\r\n"), std::string::npos);
}

TEST(LrcTextTest, OneWordRecordingFileBytesInGbk) {
    LrcText lrc;
    lrc.Begin("00:00.00", "apple");
    lrc.Append("00:02.00", "n. 苹果");
    // No line end after the last line while recording; the file gets exactly one.
    EXPECT_EQ(lrc.text().substr(lrc.text().size() - 9), "n. 苹果");
    const std::string expected = std::string(kHeaderBytes) +
                                 "[00:00.00]apple\r\n"
                                 "[00:02.00]n. \xC6\xBB\xB9\xFB\r\n";
    EXPECT_EQ(LrcFileBytes(lrc.text()), expected);
}

TEST(LrcTextTest, TwoWordRecordingFileBytesInGbk) {
    const std::vector<RecordingWord> words = {{"apple", "n. 苹果"}, {"banana", "n. 香蕉"}};
    const std::string expected = std::string(kHeaderBytes) +
                                 "[00:00.00]apple\r\n"
                                 "[00:02.00]n. \xC6\xBB\xB9\xFB\r\n"
                                 "[00:04.00]banana\r\n"
                                 "[00:06.00]n. \xCF\xE3\xBD\xB6\r\n";
    EXPECT_EQ(LrcFileBytes(RenderLrcText(words, 2000)), expected);
}

// Texts keep their brackets (nothing is escaped), but every lyrics line is one line with its
// stamp: breaks and tabs become spaces, and a text that begins like a stamp or a tag is moved
// off the line start, so a player takes neither for one.
TEST(LrcTextTest, EachWordAndDefinitionIsOneLineWithItsOwnStamp) {
    const std::pair<const char*, const char*> cases[] = {
        {"n. 苹果[口]\r\n【注】]x[", "n. 苹果[口] 【注】]x["},
        {"a\nb\tc\rd", "a b c d"},
        {"\r\n\r\n", "  "},
        {"[00:59.00]假的时间", " [00:59.00]假的时间"},
        {"[ti:Other]", " [ti:Other]"},
        {"x [ti:y]", "x [ti:y]"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(LyricText(text), shown) << text;

    const std::vector<RecordingWord> words = {{"one\nword", "第一行\n[00:59.00]第二行", 1},
                                              {"[ti:x]", "释义", 2}};
    const std::string lrc = RenderLrcText(words, 2000);
    const auto timed = TimedLyricLines(lrc);
    ASSERT_EQ(timed.size(), 4u);
    EXPECT_EQ(timed[0].text, "one word");
    EXPECT_EQ(timed[1].text, "第一行 [00:59.00]第二行");
    EXPECT_EQ(timed[2].text, " [ti:x]");
    size_t lines = 0;
    for (size_t at = 0; (at = lrc.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines + 1, std::size(kLrcHeaderLines) + 4);  // no untimed line
}

TEST(LrcTextTest, BeginStartsOverAndUtf8HasNoByteOrderMark) {
    LrcText lrc;
    lrc.Begin("00:00.00", "old");
    lrc.Append("00:02.00", "gone");
    lrc.Begin("00:00.00", "苹果");
    const std::string bytes = LrcFileBytes(lrc.text(), LrcEncoding::kUtf8);
    EXPECT_EQ(bytes, std::string(kHeaderBytes) + "[00:00.00]苹果\r\n");
}

TEST(LrcTextTest, WriteOverwritesAndReportsAnUnwritablePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("x.lrc").toStdString();
    ASSERT_TRUE(WriteLrcFile(path, std::string(kHeaderBytes) + "[00:00.00]first").ok());
    ASSERT_TRUE(WriteLrcFile(path, "[00:00.00]second").ok());
    EXPECT_EQ(ReadBytes(path), "[00:00.00]second\r\n");

    const std::string missing = dir.filePath("no/such/folder/x.lrc").toStdString();
    const Status status = WriteLrcFile(missing, "text");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find(missing), std::string::npos) << status.message();
}

}  // namespace
}  // namespace lintora::recording

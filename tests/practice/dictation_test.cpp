// The dictation to take away: what is heard when (decoded by mpg123), the lyrics that show only
// the numbers, and the answer sheet read back by pdftotext.

#include "practice/dictation_files.h"

#include <gtest/gtest.h>

#include <iterator>
#include <numeric>
#include <regex>
#include <sstream>

#include "common/text_encoding.h"
#include "recording/recording_test_support.h"
#include "review/review_test_support.h"

namespace lintora::practice {
namespace {

using recording::testing::DecodeMp3;
using recording::testing::HaveTool;
using recording::testing::ReadBytes;
using recording::testing::RunCommand;
using recording::testing::SoundOnset;

// Tone bursts easy to find in a decoded signal: words 0.3 s, pitch by length; with a Mandarin
// voice, numbers are 0.5 s of a low tone.
class ToneVoice : public speech::SpeechSynthesizer {
  public:
    explicit ToneVoice(bool mandarin) : mandarin_(mandarin) {}
    std::vector<int16_t> Synthesize(std::string_view text) override {
        // Pitch rises 10 Hz per byte of text, so "cat" (430 Hz) and "journey" (470 Hz) give tones
        // that differ.
        return Tone(0.3, 400.0 + 10.0 * static_cast<double>(text.size()));
    }
    std::vector<int16_t> SynthesizeDefinition(std::string_view) override {
        // An empty sample list is what the non-Mandarin voice returns for a number, so the writer
        // has no Mandarin number audio to use.
        return mandarin_ ? Tone(0.5, 220.0) : std::vector<int16_t>();
    }

  private:
    static std::vector<int16_t> Tone(double seconds, double pitch) {
        // 20 ms of silence first, as a voice begins: placement skips it.
        const size_t lead = speech::kSpeechSampleRate / 50;
        const size_t n = static_cast<size_t>(seconds * speech::kSpeechSampleRate);
        std::vector<int16_t> samples(lead + n, 0);
        for (size_t i = 0; i < n; ++i) {
            // An amplitude of 12000 stays well inside the int16 range, so the sine never clips.
            samples[lead + i] = static_cast<int16_t>(
                12000.0 * std::sin(2 * M_PI * pitch * static_cast<double>(i) /
                                   speech::kSpeechSampleRate));
        }
        return samples;
    }
    bool mandarin_;
};

std::vector<wordbank::Word> Words() {
    return {{3, "colour/color", "'kʌlə", "n. 颜色", "0"},
            {4, "journey", "", "n. 旅行；旅程", "0"},
            {5, "cat", "k{t", "n. 猫", "1"}};
}

TEST(DictationPlanTest, NumbersAndGaps) {
    const std::pair<int32_t, const char*> numbers[] = {
        {1, "第一个"},   {10, "第十个"},         {12, "第十二个"},       {20, "第二十个"},
        {101, "第一百零一个"}, {110, "第一百一十个"}, {1001, "第一千零一个"}, {2030, "第二千零三十个"},
    };
    // The cases cover the Mandarin number rules: 10 is 十 without a leading 一, but 110 keeps 一十,
    // and 零 stands for each skipped place, as in 101 and 1001.
    for (const auto& [n, text] : numbers) EXPECT_EQ(MandarinNumberSpeech(n), text) << n;
    EXPECT_EQ(NumberLabel(7, true), "第 7 个");
    EXPECT_EQ(NumberLabel(7, false), "Number 7");
    // Each letter adds 300 ms to a 2000 ms base, so "journey" gets 2000 + 7 x 300 = 4100 ms.
    EXPECT_EQ(WritingGapMs("journey", {}), 2000 + 7 * 300);
    EXPECT_EQ(WritingGapMs("ice-cream", {}), 2000 + 8 * 300) << "letters only";
    // A pace with a set gap of 4.5 s overrides the length rule and gives 4500 ms for any word.
    EXPECT_EQ(WritingGapMs("journey", {2, 4.5}), 4500);

    // With "cat" said three times and lasting 300 ms, the sayings start 1300 ms apart (300 ms of
    // sound plus 1000 ms). The last one ends at 3900, the 2900 ms writing gap for three letters
    // follows, and the next number starts at 6800.
    const auto turns = PlanDictation({"cat", "journey"}, {400, 700}, {300, 500}, {3, {}});
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0].number_ms, 0);
    EXPECT_EQ(turns[0].word_ms, (std::vector<int64_t>{1000, 2300, 3600}));
    EXPECT_EQ(turns[0].end_ms, 3900 + 2900);
    EXPECT_EQ(turns[1].number_ms, 6800);
    EXPECT_EQ(HundredthsStamp(6800), "00:06.80");
    // Minutes do not wrap at 60, and hundredths are cut rather than rounded: 1234 ms gives 01.23.
    EXPECT_EQ(HundredthsStamp(61 * 60000 + 1234), "61:01.23");
}

class DictationFilesTest : public review::testing::ScratchFolderTest {
  protected:
    // This is a base path without an extension; the writer puts the .lrc, .mp3 and .pdf files
    // beside it.
    std::string Name() const { return (dir_ / "lesson").string(); }
};

TEST_F(DictationFilesTest, EachNumberAndWordIsHeardAtItsTimeAndTheLyricsHoldNoAnswer) {
    if (!HaveTool("mpg123")) GTEST_SKIP() << "mpg123 is not installed";
    for (const bool mandarin : {true, false}) {
        ToneVoice voice(mandarin);
        DictationOptions options;
        options.bank = "四级";
        DictationRecording heard;
        ASSERT_TRUE(WriteDictation(Words(), options, &voice, Name(), &heard).ok());
        EXPECT_EQ(heard.mandarin_numbers, mandarin);

        // The lyrics are stored in GBK. If the conversion fails, an empty string results, and the
        // line checks below then fail instead of crashing.
        const std::string lrc = GbkToUtf8(ReadBytes(Name() + ".lrc")).value_or("");
        const std::regex stamp(R"(\[(\d\d):(\d\d)\.(\d\d)\]([^\r]*)\r\n)");
        std::vector<int64_t> stamps;
        std::vector<std::string> lines;
        for (auto it = std::sregex_iterator(lrc.begin(), lrc.end(), stamp);
             it != std::sregex_iterator(); ++it) {
            // Each stamp goes back to milliseconds; for example, [00:06.80] becomes 6800.
            stamps.push_back(std::stoi((*it)[1]) * 60000 + std::stoi((*it)[2]) * 1000 +
                             std::stoi((*it)[3]) * 10);
            lines.push_back((*it)[4]);
        }
        if (mandarin) {
            EXPECT_EQ(lines, (std::vector<std::string>{"第 1 个", "第 2 个", "第 3 个"})) << lrc;
        } else {
            EXPECT_EQ(lines, (std::vector<std::string>{"Number 1", "Number 2", "Number 3"}));
        }
        // Neither a spelling nor a meaning may appear in the lyrics, only the number labels.
        for (const char* answer : {"colour", "color", "journey", "cat", "颜色", "猫"}) {
            EXPECT_EQ(lrc.find(answer), std::string::npos) << answer << " in\n" << lrc;
        }

        sound::WavAudio audio;
        ASSERT_TRUE(DecodeMp3(Name() + ".mp3", (dir_ / "decoded.wav").string(), &audio));
        const auto& s = audio.samples;
        const auto frame = [&](int64_t ms) {
            return static_cast<size_t>(ms * audio.sample_rate / 1000);
        };
        const auto heard_at = [&](int64_t ms) {
            // The first sound in a window around the planned time, in ms.
            const size_t onset = SoundOnset(s, frame(std::max<int64_t>(0, ms - 150)), frame(ms + 150));
            // No sound in the window gives -1, which fails the 50 ms tolerance below.
            return onset == std::string::npos ? -1 : static_cast<int64_t>(onset) * 1000 /
                                                         audio.sample_rate;
        };
        ASSERT_EQ(stamps.size(), heard.turns.size());
        for (size_t k = 0; k < heard.turns.size(); ++k) {
            const DictationTurn& turn = heard.turns[k];
            EXPECT_EQ(stamps[k], turn.number_ms);
            // Because each tone's 20 ms of lead silence is skipped when placing it, the first
            // audible sample should fall on the planned time.
            EXPECT_NEAR(heard_at(turn.number_ms), turn.number_ms, 50) << "number " << k + 1;
            ASSERT_EQ(turn.word_ms.size(), 2u) << "said twice by default";
            for (const int64_t at : turn.word_ms) {
                EXPECT_NEAR(heard_at(at), at, 50) << "word " << k + 1 << " at " << at;
            }
            // Quiet while the learner writes: from the last word's end to the next number.
            const int64_t quiet_from = turn.word_ms.back() + 400;
            // The scan starts 400 ms after the last saying begins, past the 300 ms word tone. It
            // stops 100 ms before end_ms, so the next number's onset is not counted.
            EXPECT_EQ(SoundOnset(s, frame(quiet_from), frame(turn.end_ms - 100)), std::string::npos)
                << "gap after word " << k + 1;
        }
        const int64_t decoded_ms = static_cast<int64_t>(s.size()) * 1000 / audio.sample_rate;
        // The decoded MP3 may run a little past the plan, hence the 60 ms tolerance on its total
        // length.
        EXPECT_NEAR(decoded_ms, heard.turns.back().end_ms, 60);
        // The gap after "journey": 2 s + 7 x 0.3 s after its second saying ends.
        EXPECT_EQ(heard.turns[1].end_ms - heard.turns[1].word_ms.back(), 300 + 2000 + 7 * 300);
    }
}

TEST_F(DictationFilesTest, TheSheetHasNumberedLinesAndTheKeyEveryWord) {
    if (!HaveTool("pdftotext") || !HaveTool("pdffonts")) GTEST_SKIP() << "poppler-utils missing";
    std::vector<wordbank::Word> words;
    for (int32_t i = 1; i <= 60; ++i) {
        words.push_back({i, "word" + std::to_string(i), "", "n. 词" + std::to_string(i), "0"});
    }
    // Word 7 becomes a two-spelling word with a phonetic, so the key must show both the whole bank
    // text and its bracketed phonetic.
    words[6] = {7, "colour/color", "'kʌlə", "n. 颜色", "0"};
    ToneVoice voice(false);
    DictationOptions options;
    options.bank = "四级";
    // A 0.1 s gap keeps the audio for 60 words short.
    options.pace.gap_seconds = 0.1;
    // Letter paper is checked at the end by pdfinfo as 612 x 792 points.
    options.paper = cards::PaperSize::kLetter;
    ASSERT_TRUE(WriteDictation(words, options, &voice, Name()).ok());
    std::string text;
    ASSERT_EQ(RunCommand("pdftotext -layout '" + Name() + ".pdf' -", &text), 0);
    std::vector<std::string> pages;
    // pdftotext separates pages with form feeds. The last piece has no trailing form feed, so it
    // runs to the end of the text.
    for (size_t start = 0, ff; start < text.size(); start = ff + 1) {
        ff = text.find('\f', start);
        if (ff == std::string::npos) ff = text.size();
        pages.push_back(text.substr(start, ff - start));
    }
    // 60 short words in two columns of 21 lines on Letter: two sheets, then the key.
    std::string sheet, key;
    // Any page containing the key's heading 答案 counts as key, and every other page counts as
    // sheet.
    for (const std::string& page : pages) (page.find("答案") == std::string::npos ? sheet : key) += page;
    ASSERT_FALSE(key.empty()) << text;
    EXPECT_NE(sheet.find("四级 听写"), std::string::npos) << sheet;
    std::vector<int> numbers;
    const std::regex number(R"((\d+)\.)");
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), number);
         it != std::sregex_iterator(); ++it) {
        numbers.push_back(std::stoi((*it)[1]));
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<int> expected(60);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(numbers, expected) << sheet;
    // Each sheet word but the seventh contains "word", so finding none shows that no answer
    // reached the sheet.
    EXPECT_EQ(sheet.find("word"), std::string::npos) << "no answer on the sheet";
    // Two columns: number 1 shares its line with the first number of the second column.
    const size_t one = sheet.find(" 1.");
    const size_t line_start = sheet.rfind('\n', one) + 1;
    const std::string first_line = sheet.substr(line_start, sheet.find('\n', one) - line_start);
    // The line holds only "1." and a two-digit number, which shows that the second column starts
    // beside the first.
    EXPECT_TRUE(std::regex_search(first_line, std::regex(R"(^\s*1\.\s+\d\d\.\s*$)")))
        << first_line;
    for (const auto& w : words) EXPECT_NE(key.find(w.word), std::string::npos) << w.word;
    EXPECT_NE(key.find("kʌlə]"), std::string::npos) << key;
    EXPECT_NE(key.find("n. 颜色"), std::string::npos) << key;
    EXPECT_NE(key.find("n. 词60"), std::string::npos);

    std::string fonts;
    ASSERT_EQ(RunCommand("pdffonts '" + Name() + ".pdf'", &fonts), 0);
    // Columns from the end of each font's line: generation, object, uni, sub, emb.
    std::istringstream lines(fonts);
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream tokens(line);
        std::vector<std::string> t{std::istream_iterator<std::string>(tokens), {}};
        // Lines that are short, the header starting with "name", and the dashed rule are skipped.
        if (t.size() < 6 || line.rfind("name", 0) == 0 || line[0] == '-') continue;
        ++listed;
        EXPECT_EQ(t[t.size() - 5], "yes") << "not embedded: " << line;
    }
    // At least one font line must be counted, so the embedding check cannot pass on an empty
    // listing.
    EXPECT_GT(listed, 0) << fonts;
    std::string info;
    ASSERT_EQ(RunCommand("pdfinfo '" + Name() + ".pdf'", &info), 0);
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
}

TEST_F(DictationFilesTest, AFailedWriteLeavesTheOldFilesAsTheyWere) {
    ToneVoice voice(false);
    recording::testing::WriteBytes(Name() + ".lrc", "old lyrics");
    // The PDF's place is taken by a folder: nothing may be replaced.
    std::filesystem::create_directories(Name() + ".pdf");
    const Status s = WriteDictation(Words(), {}, &voice, Name());
    EXPECT_FALSE(s.ok());
    // The earlier lyrics must survive unchanged, and no MP3 may be left behind.
    EXPECT_EQ(ReadBytes(Name() + ".lrc"), "old lyrics");
    EXPECT_FALSE(std::filesystem::exists(Name() + ".mp3"));
    // An empty word list is refused as well.
    EXPECT_FALSE(WriteDictation({}, {}, &voice, Name()).ok());
}

}  // namespace
}  // namespace lintora::practice

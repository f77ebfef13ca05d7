// The window's step timers measured against the steady clock, and a recording made in real
// time compared with the instant render of the same words.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <chrono>

#include "recording/instant_render.h"
#include "recording/recording_pass.h"
#include "sound/wav_writer.h"
#include "wired_window_fixture.h"

namespace lintora::app::testing {
namespace {

using std::chrono::steady_clock;

double MsBetween(steady_clock::time_point from, steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class StepTimingTest : public WiredWindowTest {};

// Ten words at a pace of one second: twenty steps, each on its second from the press of play
// (never early, the errors never adding up), the last one back on the first word at 20 s.
TEST_F(StepTimingTest, TenWordsAtPaceOneEndAfterTwentySeconds) {
    AddStoredBank("daily", "fruit", StoredWords(10));
    auto form = MakeWiredWindow();
    OpenBank(*form, "daily", "fruit");
    TypeSpeed(*form, "1");

    std::vector<steady_clock::time_point> steps;
    QObject::connect(&form->Timer(1), &QTimer::timeout, form.get(),
                     [&] { steps.push_back(steady_clock::now()); });
    const steady_clock::time_point start = steady_clock::now();
    form->ToolButton(1)->trigger();
    ASSERT_TRUE(RunUntil([&] { return !form->Timer(1).isActive(); }, 30000));

    ASSERT_EQ(steps.size(), 20u);
    for (size_t k = 0; k < steps.size(); ++k) {
        const double late = MsBetween(start, steps[k]) - 1000.0 * static_cast<double>(k + 1);
        EXPECT_GT(late, -2.0) << "step " << k + 1 << " fired early";
        EXPECT_LT(late, 50.0) << "step " << k + 1;
    }
    EXPECT_EQ(form->state().mPosition, 1);
    EXPECT_EQ(form->Label(4)->text(), "00:00:00");
}

// A recording made in real time carries the lyrics of the instant render, byte for byte, and
// each word sounds in its capture where its line is stamped.
TEST_F(StepTimingTest, ARealTimeRecordingHasTheLyricsAndOnsetsOfTheInstantRender) {
    const std::vector<wordbank::Word> words = StoredWords(5);
    AddStoredBank("daily", "fruit", words);
    auto form = MakeWiredWindow();
    OpenBank(*form, "daily", "fruit");
    TypeSpeed(*form, "0.7");

    form->Command(2)->click();
    ASSERT_TRUE(RunUntil([&] { return !form->pass().recording(); }));

    std::vector<recording::RecordingWord> expected;
    for (const wordbank::Word& w : words) expected.push_back({w.word, w.definition});
    EXPECT_EQ(recording::LrcFileBytes(form->pass().lrc().text()),
              recording::LrcFileBytes(recording::RenderLrcText(expected, 700)));

    sound::WavAudio wav;
    ASSERT_TRUE(sound::ReadWavFile(ScratchWav(), &wav).ok());
    const size_t rate = static_cast<size_t>(wav.sample_rate);
    for (size_t k = 0; k < words.size(); ++k) {
        const size_t stamp = k * 2 * 700 * rate / 1000;  // word k+1's step
        size_t onset = stamp;
        while (onset < wav.samples.size() && std::abs(wav.samples[onset]) < 64) ++onset;
        EXPECT_LT(static_cast<double>(onset - stamp) * 1000.0 / static_cast<double>(rate), 20.0)
            << words[k].word;
        if (k > 0) {  // silence before it: the word before has ended or was cut off
            EXPECT_EQ(wav.samples[stamp - 1], 0) << words[k].word;
        }
    }
}

}  // namespace
}  // namespace lintora::app::testing

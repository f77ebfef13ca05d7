// The speech menu "语音(V)" and what its choices change: the voice, the speaking rate, spoken
// definitions; all remembered for the next start.
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/startup/speech_settings.h"
#include "app/window/voice_names.h"
#include "player/study_player.h"
#include "recording/instant_render.h"
#include "wired_window_fixture.h"

namespace lintora::app::testing {
namespace {

class VoiceMenuTest : public WiredWindowTest {
  protected:
    static QAction* Item(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) return action;
            if (action->menu() != nullptr) {
                if (QAction* inner = Item(action->menu(), text)) return inner;
            }
        }
        return nullptr;
    }
    static QStringList Checked(QMenu* menu) {
        QStringList checked;
        for (QAction* action : menu->actions()) {
            if (action->isChecked()) checked << action->text();
            if (action->menu() != nullptr) checked << Checked(action->menu());
        }
        return checked;
    }
};

TEST_F(VoiceMenuTest, ListsTheInstalledVoicesAndRemembersEveryChoice) {
    auto form = MakeWiredWindow();
    QStringList menus;
    for (QAction* action : form->menuBar()->actions()) menus << action->text();
    EXPECT_EQ(menus, (QStringList{"文件(&F)", "语音(&V)", "帮助(&H)"}));
    QMenu* menu = form->VoiceMenu();
    QStringList voices;
    std::string last_voice;
    for (const speech::VoiceInfo* voice : speech::AvailableVoices()) {
        last_voice = voice->name;
        voices << QString::fromStdString(VoiceMenuName(*voice));
        EXPECT_NE(Item(menu, voices.back()), nullptr) << voice->name;
    }
    if (voices.size() < 2) GTEST_SKIP() << "fewer than two voices installed";
    // Out of the box: the default voice at the start-up speed, definitions silent.
    const QString british = "英式英语 · 男声 (eSpeak)";
    EXPECT_EQ(Checked(menu), (QStringList{british, "正常"}));
    EXPECT_EQ(speech_.voice, "espeak-en-gb");
    EXPECT_EQ(speech_.speed, speech::kStartSpeed);

    Item(menu, voices.back())->trigger();
    Item(menu, "快")->trigger();
    Item(menu, "朗读释义")->trigger();
    EXPECT_EQ(speech_.voice, last_voice);
    EXPECT_EQ(speech_.speed, speech::WordsPerMinute(speech::SpeechRate::kFast));
    EXPECT_EQ(Checked(menu), (QStringList{voices.back(), "快", "朗读释义"}));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(SettingsPath(paths_))));
    form.reset();

    // The next start reads with the same voice, at the same rate, definitions aloud.
    speech_ = RecordingSpeech();
    auto again = MakeWiredWindow();
    EXPECT_EQ(Checked(again->VoiceMenu()), (QStringList{voices.back(), "快", "朗读释义"}));
    EXPECT_EQ(speech_.voice, last_voice);
    EXPECT_EQ(speech_.speed, speech::WordsPerMinute(speech::SpeechRate::kFast));

    // A voice that is not installed (any more) is not taken: the default reads instead.
    SpeechSettings stored = LoadSpeechSettings(paths_);
    stored.voice = "no-such-voice";
    SaveSpeechSettings(paths_, stored);
    again.reset();
    auto third = MakeWiredWindow();
    EXPECT_EQ(Checked(third->VoiceMenu()), (QStringList{british, "快", "朗读释义"}));
}

// The menu names every voice the program knows in words a learner reads: accent and voice in
// Chinese first, each name its own.
TEST(VoiceNamesTest, EveryVoiceHasAChineseNameOfItsOwn) {
    QStringList names;
    for (const speech::VoiceInfo& voice : speech::AllVoices()) {
        const QString name = QString::fromStdString(VoiceMenuName(voice));
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(name[0].script(), QChar::Script_Han);
        EXPECT_FALSE(name.contains(QString::fromUtf8(voice.name.data(),
                                                     static_cast<qsizetype>(voice.name.size()))))
            << "an identifier is no name";
        EXPECT_FALSE(names.contains(name));
        names << name;
    }
}

TEST_F(VoiceMenuTest, PlaybackReadsEachRevealedDefinitionWhenAsked) {
    AddStoredBank("daily", "fruit", StoredWords(2));
    auto form = MakeWiredWindow();
    OpenBank(*form, "daily", "fruit");
    form->Toolbar1_ButtonClick(player::kButtonForward);  // reveal by hand: silent by default
    EXPECT_TRUE(speech_.definitions.empty());
    form->SetSpeakDefinitions(true);
    form->Toolbar1_ButtonClick(player::kButtonForward);  // to banana
    form->Toolbar1_ButtonClick(player::kButtonForward);  // its definition, read aloud
    EXPECT_EQ(speech_.definitions, std::vector<std::string>{"n. 香蕉"});

    speech_.definitions.clear();
    form->Toolbar1_ButtonClick(player::kButtonBack);  // back to apple, definition hidden
    TypeSpeed(*form, "0.3");
    form->Toolbar1_ButtonClick(player::kButtonPlay);
    ASSERT_TRUE(RunUntil([&] { return !form->Timer(1).isActive(); }));
    EXPECT_EQ(speech_.definitions, (std::vector<std::string>{"n. 苹果", "n. 香蕉"}));
}

TEST_F(VoiceMenuTest, QuickMp3IsTaggedAndItsLyricsTakeTheChosenEncoding) {
    AddStoredBank("daily", "fruit", StoredWords(2));
    auto form = MakeWiredWindow("quick");
    Form1::DialogHooks hooks;
    hooks.save_path = [this](const std::string&, const std::string&) {
        return std::optional<std::string>(out_dir_ + "/quick");
    };
    hooks.save_filter = [](const std::string& filters) {
        return filters.substr(filters.find(";;") + 2);  // the UTF-8 one
    };
    hooks.yes_no = [](const std::string&) { return true; };
    form->SetDialogHooksForTesting(std::move(hooks));
    OpenBank(*form, "daily", "fruit");
    form->SetSpeakDefinitions(true);
    TypeSpeed(*form, "1");
    form->MenuQuickMp3()->trigger();
    ASSERT_TRUE(RunUntil([&] { return !form->saver().busy(); }));

    // Each definition is heard whole before the next word: the steps follow their lengths.
    const std::vector<int64_t> times = recording::PassStepTimes(
        2, 1000,
        {recording::SpokenMs(synthesizer_.SynthesizeDefinition("n. 苹果")),
         recording::SpokenMs(synthesizer_.SynthesizeDefinition("n. 香蕉"))});
    EXPECT_EQ(ReadFile(out_dir_ + "/quick.lrc"),
              recording::RenderLrcText({{"apple", "n. 苹果"}, {"banana", "n. 香蕉"}}, 1000, times) +
                  "\r\n");
    TagLib::MPEG::File mp3((out_dir_ + "/quick.mp3").c_str());
    ASSERT_TRUE(mp3.hasID3v2Tag());
    EXPECT_EQ(mp3.ID3v2Tag()->title().to8Bit(true), "fruit 1-2");
    EXPECT_EQ(mp3.ID3v2Tag()->album().to8Bit(true), "fruit");
    EXPECT_EQ(mp3.ID3v2Tag()->artist().to8Bit(true), "LintoraStudy");
    EXPECT_NEAR(DecodedSeconds(out_dir_ + "/quick.mp3"), static_cast<double>(times.back()) / 1000,
                0.2);
}

}  // namespace
}  // namespace lintora::app::testing

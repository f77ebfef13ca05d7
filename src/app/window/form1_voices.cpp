// The speech menu "语音(V)": the voice, the speaking rate and whether definitions are read,
// remembered between runs.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "app/window/form1.h"
#include "app/window/voice_names.h"
#include "player/study_player.h"
#include "recording/recording_pass.h"

namespace lintora::app {

// Builds the rate submenu and the definitions switch at once; voice entries come later from
// FillVoiceMenu and are inserted above the separator voices_end_, so they stay at the top of the
// menu.
void Form1::BuildVoiceMenu() {
    speech_settings_ = LoadSpeechSettings(paths_);
    voice_menu_ = menuBar()->addMenu("语音(&V)");
    // Finding the installed voices loads each one; that waits until the menu is first opened.
    connect(voice_menu_, &QMenu::aboutToShow, this, &Form1::FillVoiceMenu);

    voices_end_ = voice_menu_->addSeparator();
    QMenu* rates = voice_menu_->addMenu("语速");
    // The group makes the rate items exclusive, one tick at a time; it belongs to the submenu.
    auto* rate_group = new QActionGroup(rates);
    for (const speech::SpeechRateInfo& info : speech::kSpeechRates) {
        QAction* action = rates->addAction(
            QString::fromUtf8(info.caption.data(), static_cast<qsizetype>(info.caption.size())));
        action->setCheckable(true);
        // The rate's number stored here is what ApplySpeechSettings compares with
        // speech_settings_.rate to put the tick on the right item.
        action->setData(static_cast<int>(info.rate));
        rate_group->addAction(action);
        const speech::SpeechRate rate = info.rate;
        connect(action, &QAction::triggered, this, [this, rate] { ChooseSpeechRate(rate); });
    }

    voice_menu_->addSeparator();
    speak_definitions_action_ = voice_menu_->addAction("朗读释义");
    speak_definitions_action_->setCheckable(true);
    // toggled also fires on setChecked; ApplySpeechSettings blocks it when setting the tick, so
    // its own update does not call back here.
    connect(speak_definitions_action_, &QAction::toggled, this, &Form1::SetSpeakDefinitions);
}

void Form1::FillVoiceMenu() {
    // A group already made means the voices are listed; aboutToShow fires on every opening and
    // VoiceMenu may call first, so only the first call does the work.
    if (voice_group_ != nullptr) return;
    voice_group_ = new QActionGroup(voice_menu_);
    for (const speech::VoiceInfo* voice : speech::AvailableVoices()) {
        const std::string name(voice->name);
        auto* action = new QAction(QString::fromStdString(VoiceMenuName(*voice)), voice_menu_);
        // The name the command line knows it by, for those who use both.
        action->setToolTip(QString::fromStdString("命令行中的名称：" + name));
        // The voice's plain name kept in the action lets ApplySpeechSettings move the tick by
        // comparing it with speech_settings_.voice.
        action->setData(QString::fromStdString(name));
        action->setCheckable(true);
        // When no installed voice has the remembered name, no voice entry is ticked.
        action->setChecked(name == speech_settings_.voice);
        voice_group_->addAction(action);
        voice_menu_->insertAction(voices_end_, action);
        connect(action, &QAction::triggered, this, [this, name] { ChooseVoice(name); });
    }
}

QMenu* Form1::VoiceMenu() {
    FillVoiceMenu();
    return voice_menu_;
}

void Form1::ApplySpeechSettings() {
    // A remembered voice whose data has gone since reads with the default instead.
    if (!speech_.SetVoice(speech_settings_.voice)) {
        // The setting itself falls back too, so the next save stores the default name in place of
        // the missing voice.
        speech_settings_.voice = speech::kDefaultVoiceName;
        (void)speech_.SetVoice(speech_settings_.voice);
    }
    speech_.SetSpeed(speech::WordsPerMinute(speech_settings_.rate));
    pass_->SetSpeakDefinitions(speech_settings_.speak_definitions);
    player_->SetSpeakDefinitions(speech_settings_.speak_definitions);

    // Before the menu is first opened there are no voice actions; FillVoiceMenu ticks them itself
    // from speech_settings_.
    if (voice_group_ != nullptr) {
        for (QAction* action : voice_group_->actions()) {
            action->setChecked(action->data().toString().toStdString() == speech_settings_.voice);
        }
    }
    // Any action with a submenu is taken for the rate submenu, whose items carry rate numbers as
    // data.
    for (QAction* item : voice_menu_->actions()) {
        if (item->menu() == nullptr) continue;
        for (QAction* action : item->menu()->actions()) {
            action->setChecked(action->data().toInt() == static_cast<int>(speech_settings_.rate));
        }
    }
    const QSignalBlocker quiet(speak_definitions_action_);
    speak_definitions_action_->setChecked(speech_settings_.speak_definitions);
}

void Form1::ChooseVoice(const std::string& name) {
    // A voice that fails to load leaves the setting unchanged, and ApplySpeechSettings moves the
    // tick back to the voice in use.
    if (speech_.SetVoice(name)) speech_settings_.voice = name;
    ApplySpeechSettings();
    SaveSpeechSettings(paths_, speech_settings_);
}

// Each choice applies the setting at once and saves it, so the change survives a restart.
void Form1::ChooseSpeechRate(speech::SpeechRate rate) {
    speech_settings_.rate = rate;
    ApplySpeechSettings();
    SaveSpeechSettings(paths_, speech_settings_);
}

void Form1::SetSpeakDefinitions(bool speak) {
    speech_settings_.speak_definitions = speak;
    ApplySpeechSettings();
    SaveSpeechSettings(paths_, speech_settings_);
}

}  // namespace lintora::app

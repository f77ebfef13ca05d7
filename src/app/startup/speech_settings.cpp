/*
 * Stores the speech voice, the rate and the speak-definitions choice in lintora.ini inside
 * sys_dir, the file the remembered window state also uses. Loading checks each stored value and
 * falls back to the SpeechSettings defaults; saving writes the rate by its name from kSpeechRates.
 */
#include "app/startup/speech_settings.h"

#include <QSettings>

namespace lintora::app {
namespace {

constexpr char kVoiceKey[] = "speech/voice";
constexpr char kRateKey[] = "speech/rate";
constexpr char kDefinitionsKey[] = "speech/speak_definitions";

}  // namespace

std::string SettingsPath(const AppPaths& paths) {
    return paths.sys_dir + "/lintora.ini";
}

SpeechSettings LoadSpeechSettings(const AppPaths& paths) {
    // There is no file-exists check: a missing file only yields absent keys, which the defaults
    // below cover.
    const QSettings stored(QString::fromStdString(SettingsPath(paths)), QSettings::IniFormat);
    SpeechSettings settings;
    const std::string voice = stored.value(kVoiceKey).toString().toStdString();
    // A name that FindVoice does not know keeps the default voice.
    if (speech::FindVoice(voice) != nullptr) settings.voice = voice;
    const std::string rate = stored.value(kRateKey).toString().toStdString();
    // An empty or unknown rate name gives kNormal.
    settings.rate = speech::SpeechRateNamed(rate).value_or(speech::SpeechRate::kNormal);
    settings.speak_definitions = stored.value(kDefinitionsKey, false).toBool();
    return settings;
}

void SaveSpeechSettings(const AppPaths& paths, const SpeechSettings& settings) {
    QSettings stored(QString::fromStdString(SettingsPath(paths)), QSettings::IniFormat);
    stored.setValue(kVoiceKey, QString::fromStdString(settings.voice));
    // The rate is stored by its name; a rate with no entry in kSpeechRates leaves the stored key
    // as it was.
    for (const speech::SpeechRateInfo& info : speech::kSpeechRates) {
        if (info.rate == settings.rate) {
            stored.setValue(kRateKey, QString::fromUtf8(info.name.data(),
                                                        static_cast<qsizetype>(info.name.size())));
        }
    }
    stored.setValue(kDefinitionsKey, settings.speak_definitions);
}

}  // namespace lintora::app

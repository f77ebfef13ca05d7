#include "app/sound_sign.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include "app/form1.h"
#include "player/espeak_speech_engine.h"

namespace lintora::app {

void ShowSoundStateOn(Form1& form, player::EspeakSpeechEngine& engine) {
    QPointer<Form1> window(&form);
    engine.SetSoundReachableListener([window](bool reachable) {
        // Posted to the application, which outlives the window: the pointer is read there only.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [window, reachable] {
                if (window) window->SetSoundReachable(reachable);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace lintora::app

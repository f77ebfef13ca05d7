#include "app/window/sound_sign.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include "app/window/form1.h"
#include "speech/desktop_speech_engine.h"

namespace lintora::app {

void ShowSoundStateOn(Form1& form, speech::DesktopSpeechEngine& engine) {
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

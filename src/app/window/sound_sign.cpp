#include "app/window/sound_sign.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <optional>

#include "app/window/form1.h"
#include "speech/desktop_speech_engine.h"

namespace lintora::app {

// Read and written on the application's thread only.
struct SoundSign::Shared {
    QPointer<Form1> window;
    std::optional<bool> reachable;  // the engine's last report, if any
};

SoundSign::SoundSign(speech::DesktopSpeechEngine& engine) : shared_(std::make_shared<Shared>()) {
    engine.SetSoundReachableListener([shared = shared_](bool reachable) {
        // Posted to the application, which outlives the window.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [shared, reachable] {
                shared->reachable = reachable;
                if (shared->window) shared->window->SetSoundReachable(reachable);
            },
            Qt::QueuedConnection);
    });
}

void SoundSign::ShowOn(Form1& form) {
    shared_->window = &form;
    if (shared_->reachable) form.SetSoundReachable(*shared_->reachable);
}

}  // namespace lintora::app

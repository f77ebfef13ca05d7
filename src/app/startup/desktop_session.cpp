/*
 * Prepares Qt's start in a desktop session. ChoosePlatformForSession sets QT_QPA_PLATFORM before
 * the application object exists. While a DisplayOpening lives, HoldOrEnd queues Qt's messages in a
 * static list; a fatal message prints NoDisplayLine and ends the process with status 1. The
 * destructor restores Qt's default handler and replays the queued messages. LoadQtTranslations
 * installs Qt's own Chinese translator once the application exists.
 */
#include "app/startup/desktop_session.h"

#include "app/rules/app_paths.h"

#include <QCoreApplication>
#include <QList>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

namespace lintora::app {

namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
};

QList<HeldMessage>& HeldMessages() {
    // A function-local static, built on first use and shared by the handler and the destructor.
    static QList<HeldMessage> held;
    return held;
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt ends here when no platform back end could start, which without a display is the
        // only way its start fails.
        std::fprintf(stderr, "lintora: %s\n", NoDisplayLine().toLocal8Bit().constData());
        // _Exit ends the process without destructors or exit handlers, so Qt's own abort output
        // does not follow this line.
        std::_Exit(1);
    }
    // The runtime-folder note is dropped here as well, so it is not replayed later.
    if (!IsMissingRuntimeNote(text)) HeldMessages().append({type, text});
}

}  // namespace

DisplayOpening::DisplayOpening() {
    qInstallMessageHandler(HoldOrEnd);
}

DisplayOpening::~DisplayOpening() {
    // The default handler is restored first, so the replay below prints instead of queueing again.
    qInstallMessageHandler(nullptr);
    for (const HeldMessage& message : HeldMessages()) {
        qt_message_output(message.type, QMessageLogContext(), message.text);
    }
    // Cleared so a later DisplayOpening does not replay the same messages a second time.
    HeldMessages().clear();
}

QString NoDisplayLine() {
    // The display Qt tried: X when DISPLAY is set, else Wayland (ChoosePlatformForSession).
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) {
        return QStringLiteral(
            "没有图形显示，请在桌面环境中启动（no display: neither DISPLAY nor WAYLAND_DISPLAY "
            "is set; start lintora in a desktop session）");
    }
    return QStringLiteral("无法打开显示 %1，请在桌面环境中启动（cannot open the display %1; start "
                          "lintora in a desktop session）")
        .arg(display);
}

void ChoosePlatformForSession() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    // Only when DISPLAY is empty and WAYLAND_DISPLAY is set; with both set, Qt's default choice
    // stands.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "wayland");
    }
}

bool LoadQtTranslations() {
    // Parented to the application so it lives as long as the application; on a failed load it is
    // deleted at once.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace lintora::app

// The entry point of each lintora-cli plug-in: the commands of its folder.

#include <QtGlobal>

#include "cli/command.h"
#include "cli/plugins.h"

namespace {

// A command-line user sees our one-line errors only; Qt's diagnostics (a missing runtime
// folder, a sound back end's notes) mean nothing to them.
void DropQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" __attribute__((visibility("default"))) const std::vector<lintora::cli::Command>*
LintoraCliCommands() {
    qInstallMessageHandler(DropQtMessage);
    return &lintora::cli::Commands();
}

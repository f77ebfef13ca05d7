#include "help/help_page.h"

#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "help/help_resources.h"

namespace lintora::help {

std::string HelpPageBytes() {
    InitHelpResources();
    QFile page(":/help/zovazovizad.html");
    if (!page.open(QIODevice::ReadOnly)) return std::string();
    return page.readAll().toStdString();
}

Status WriteHelpPage(const std::string& temp_dir, std::string* path) {
    *path = temp_dir + kHelpPageName;
    const std::string bytes = HelpPageBytes();
    if (bytes.empty()) return Status::NotFound("help document missing from the program");
    QFile file(QString::fromStdString(*path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return Status::IOError(
            *path + ": cannot write the help document: " + file.errorString().toStdString());
    }
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        return Status::IOError(*path + ": help document write failed");
    }
    return Status::Ok();
}

void ShowHelpPage(const std::string& temp_dir) {
    std::string path;
    // A write failure has no visible effect: an old copy, if any, is still opened.
    (void)WriteHelpPage(temp_dir, &path);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)))) {
        ShowHelpWindow();
    }
}

QWidget* ShowHelpWindow() {
    static QPointer<QTextBrowser> window;
    if (!window) {
        window = new QTextBrowser;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QStringLiteral("帮助"));
        window->setOpenExternalLinks(true);
        window->setHtml(QString::fromStdString(HelpPageBytes()));
        window->resize(640, 480);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace lintora::help

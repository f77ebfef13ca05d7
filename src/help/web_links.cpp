#include "help/web_links.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QString>

namespace lintora::help {
namespace {

QUrl SitePage(const char* path) {
    return QUrl(QString(kSiteAddress) + path);
}

}  // namespace

QUrl DownloadPageUrl() {
    return SitePage("lintora/lintora.htm");
}
QUrl HomePageUrl() {
    return SitePage("");
}
QUrl OnlineHelpPageUrl() {
    return SitePage("lintora.htm");
}

QWidget* OpenWebPage(const QUrl& url) {
    if (QDesktopServices::openUrl(url)) return nullptr;
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("提示"),
                                QStringLiteral("无法打开浏览器。请在浏览器中打开这个网址：\n") +
                                    url.toString(),
                                QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->show();
    return box;
}

void OpenDownloadPage() {
    OpenWebPage(DownloadPageUrl());
}
void OpenHomePage() {
    OpenWebPage(HomePageUrl());
}
void OpenOnlineHelpPage() {
    OpenWebPage(OnlineHelpPageUrl());
}

}  // namespace lintora::help

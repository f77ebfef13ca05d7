#include "help/web_links.h"

#include <QDesktopServices>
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

// A page that cannot be opened has no visible effect; the result is not examined.
void OpenDownloadPage() {
    QDesktopServices::openUrl(DownloadPageUrl());
}
void OpenHomePage() {
    QDesktopServices::openUrl(HomePageUrl());
}
void OpenOnlineHelpPage() {
    QDesktopServices::openUrl(OnlineHelpPageUrl());
}

}  // namespace lintora::help

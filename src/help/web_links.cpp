/*
 * Builds the addresses of the maker's web pages from the address fixed at build time, and opens
 * them in the browser, falling back to a message box with the address.
 */
#include "help/web_links.h"

#include <QDesktopServices>
#include <QMessageBox>

namespace lintora::help {

QString ConfiguredSite() {
    QString site = QStringLiteral(LINTORA_SITE_ADDRESS).trimmed();
    // The slash is added because DownloadPageUrl appends a relative path straight onto the site.
    // An empty site stays empty, so callers can test for it.
    if (!site.isEmpty() && !site.endsWith('/')) site += '/';
    return site;
}

QUrl DownloadPageUrl(const QString& site) {
    return QUrl(site + "lintora/lintora.htm");
}
QUrl HomePageUrl(const QString& site) {
    return QUrl(site);
}

QWidget* OpenWebPage(const QUrl& url) {
    // Success returns nullptr, so a non-null result always means the browser could not be started.
    if (QDesktopServices::openUrl(url)) return nullptr;
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("提示"),
                                QStringLiteral("无法打开浏览器。请在浏览器中打开这个网址：\n") +
                                    url.toString(),
                                QMessageBox::Ok);
    // The box is shown modelessly and deletes itself when closed, so neither the caller nor the
    // returned pointer owns it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->show();
    return box;
}

}  // namespace lintora::help

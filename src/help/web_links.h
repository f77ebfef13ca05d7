#pragma once

#include <QUrl>

class QWidget;

namespace lintora::help {

// The maker's web site; every page address is built on it.
inline constexpr char kSiteAddress[] = "https://lintora.example/";

QUrl DownloadPageUrl();    // the product page, offered for downloading word banks
QUrl HomePageUrl();        // the maker's home page
QUrl OnlineHelpPageUrl();  // the product's online help page (toolbar button "帮助")

// The menu and toolbar commands: open the page in the desktop's browser.  When no browser can
// be started, a message box shows the address as text the learner can select and copy.
void OpenDownloadPage();
void OpenHomePage();
void OpenOnlineHelpPage();

// Opens `url` in the browser, or shows its address as above; returns that message box, if any
// (for tests).
QWidget* OpenWebPage(const QUrl& url);

}  // namespace lintora::help

#pragma once

#include <QUrl>

namespace lintora::help {

// The maker's web site; every page address is built on it.
inline constexpr char kSiteAddress[] = "https://lintora.example/";

QUrl DownloadPageUrl();    // the product page, offered for downloading word banks
QUrl HomePageUrl();        // the maker's home page
QUrl OnlineHelpPageUrl();  // the product's online help page (toolbar button "帮助")

// The menu and toolbar commands: open the page in the desktop's browser, silently.
void OpenDownloadPage();
void OpenHomePage();
void OpenOnlineHelpPage();

}  // namespace lintora::help

#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace lintora::help {

// The maker's web site as configured when the program was built (the CMake cache variable
// LINTORA_SITE_ADDRESS); empty when none was, and then the window offers no web pages.
QString ConfiguredSite();

// The pages on the site `site` (an address ending with "/").
QUrl DownloadPageUrl(const QString& site);  // the product page, offered for downloading banks
QUrl HomePageUrl(const QString& site);      // the maker's home page

// Opens `url` in the browser.  When no browser can be started, a message box shows the address
// as text the learner can select and copy; returns that box, if any (for tests).
QWidget* OpenWebPage(const QUrl& url);

}  // namespace lintora::help

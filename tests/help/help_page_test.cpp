#include "help/help_page.h"

#include <QTest>
#include <QMessageBox>
#include <QTextBrowser>

#include "help/web_links.h"
#include "help_fixture.h"

namespace lintora::help::testing {
namespace {

// The help opens in the program's own window, whatever the desktop would do with an HTML file
// (here a "browser" that records what it is given).
TEST(HelpPageTest, HelpOpensInTheProgramsOwnWindowAndNeverOnTheDesktop) {
    App();
    UrlRecorder desktop;
    auto* shown = qobject_cast<QTextBrowser*>(ShowHelpWindow());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->windowTitle().contains("帮助"));
    const QString text = shown->toPlainText();
    // The real causes of silence: no sound server (the window's sign), a muted output; and why
    // the recording has sound.
    EXPECT_TRUE(text.contains("未找到声音设备，单词不会朗读"));
    EXPECT_TRUE(text.contains("静音"));
    EXPECT_TRUE(text.contains("录音"));
    EXPECT_TRUE(text.contains("espeak-ng"));
    EXPECT_EQ(ShowHelpWindow(), shown) << "a second request brings the same window";
    EXPECT_TRUE(desktop.opened.empty());

    QTest::keyClick(shown, Qt::Key_Escape);
    EXPECT_FALSE(shown->isVisible()) << "Escape closes it";
}

TEST(WebLinksTest, PagesLieOnTheConfiguredSiteAndNoneByDefault) {
    App();
    // This build names no site unless one was configured for it.
    EXPECT_EQ(ConfiguredSite().isEmpty(), QString(LINTORA_SITE_ADDRESS_FOR_TESTS).isEmpty());
    const QString site = "https://lintora.example.org/";
    UrlRecorder browser;
    EXPECT_EQ(OpenWebPage(DownloadPageUrl(site)), nullptr);
    EXPECT_EQ(OpenWebPage(HomePageUrl(site)), nullptr);
    ASSERT_EQ(browser.opened.size(), 2u);
    EXPECT_EQ(browser.opened[0].toString(), "https://lintora.example.org/lintora/lintora.htm");
    EXPECT_EQ(browser.opened[1].toString(), "https://lintora.example.org/");
}

}  // namespace
}  // namespace lintora::help::testing

namespace lintora::help::testing {
namespace {

// No browser on this desktop: no launcher on the PATH and none named in the environment.
class NoBrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        saved_path_ = qgetenv("PATH");
        qputenv("PATH", "");
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }
    void TearDown() override { qputenv("PATH", saved_path_); }
    QByteArray saved_path_;
};

TEST_F(NoBrowserTest, WebLinkShowsItsAddressAsSelectableText) {
    auto* box = qobject_cast<QMessageBox*>(
        OpenWebPage(DownloadPageUrl("https://lintora.example.org/")));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), "提示");
    EXPECT_TRUE(box->text().contains("https://lintora.example.org/lintora/lintora.htm"));
    EXPECT_TRUE(box->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(box->buttons().size(), 1);
    box->close();
}

}  // namespace
}  // namespace lintora::help::testing

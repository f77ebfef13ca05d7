#include "help/help_page.h"

#include <QFile>
#include <QMessageBox>
#include <QTextBrowser>

#include "help/web_links.h"
#include "help_fixture.h"

namespace lintora::help::testing {
namespace {

TEST(HelpPageTest, EveryClickWritesThePageAgainAndOpensIt) {
    App();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string temp_dir = dir.path().toStdString() + "/";
    UrlRecorder viewer;

    ShowHelpPage(temp_dir);
    const QString path = dir.path() + "/zovazovizad.html";
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    page.close();
    EXPECT_TRUE(html.contains("<title>help</title>"));
    // The real causes of silence: no sound server (the window's sign), a muted output.
    EXPECT_TRUE(html.contains("未找到声音设备，单词不会朗读"));
    EXPECT_TRUE(html.contains("静音"));
    EXPECT_TRUE(html.contains("录音"));  // and why the recording has sound

    ASSERT_TRUE(page.open(QIODevice::WriteOnly));  // spoil it: the next click restores it
    page.write("x");
    page.close();
    ShowHelpPage(temp_dir);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(page.readAll()), html);

    ASSERT_EQ(viewer.opened.size(), 2u);
    EXPECT_EQ(viewer.opened[0], QUrl::fromLocalFile(path));
}

TEST(HelpPageTest, UnwritableFolderIsReported) {
    std::string path;
    const Status status = WriteHelpPage("/nonexistent-folder/", &path);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("/nonexistent-folder/zovazovizad.html"), std::string::npos);
}

TEST(WebLinksTest, PagesOpenOnTheMakersSite) {
    App();
    UrlRecorder browser;
    OpenDownloadPage();
    OpenHomePage();
    OpenOnlineHelpPage();
    ASSERT_EQ(browser.opened.size(), 3u);
    EXPECT_EQ(browser.opened[0].toString(), "https://lintora.example/lintora/lintora.htm");
    EXPECT_EQ(browser.opened[1].toString(), "https://lintora.example/");
    EXPECT_EQ(browser.opened[2].toString(), "https://lintora.example/lintora.htm");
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

TEST_F(NoBrowserTest, HelpOpensInTheProgramsOwnWindow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ShowHelpPage(dir.path().toStdString() + "/");
    QTextBrowser* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* browser = qobject_cast<QTextBrowser*>(w); browser && browser->isVisible()) {
            shown = browser;
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), "帮助");
    EXPECT_TRUE(shown->toPlainText().contains("espeak-ng"));
    ShowHelpPage(dir.path().toStdString() + "/");  // a second click brings the same window
    EXPECT_EQ(ShowHelpWindow(), shown);
    shown->close();
}

TEST_F(NoBrowserTest, WebLinkShowsItsAddressAsSelectableText) {
    auto* box = qobject_cast<QMessageBox*>(OpenWebPage(DownloadPageUrl()));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), "提示");
    EXPECT_TRUE(box->text().contains("https://lintora.example/lintora/lintora.htm"));
    EXPECT_TRUE(box->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(box->buttons().size(), 1);
    box->close();
}

}  // namespace
}  // namespace lintora::help::testing

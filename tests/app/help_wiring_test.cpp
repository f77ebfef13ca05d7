// Help from the main window: the red line, the toolbar's "帮助" and F1 all open the program's
// own help window; the web pages are offered only when the build names a site.
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>

#include "help/help_page.h"
#include "desktop_recorder.h"
#include "help/web_links.h"
#include "window_fixture.h"

namespace lintora::app::testing {
namespace {

// Scans the top-level widgets and returns the first visible QTextBrowser, which is taken to be the
// help window. Returns null when none is shown.
QTextBrowser* ShownHelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* browser = qobject_cast<QTextBrowser*>(w);
        if (browser && browser->isVisible()) return browser;
    }
    return nullptr;
}

class HelpWiringTest : public WindowTest {};

TEST_F(HelpWiringTest, LinkToolbarAndF1OpenTheHelpWindow) {
    QDir().mkpath(WordDir());
    auto form = MakeWindow();
    form->show();
    form->activateWindow();
    // The window must be active so the F1 key press reaches a focus widget inside it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    DesktopRecorder desktop;

    // The three ways to open help: the help link label, toolbar button 8, and F1 sent to the focus
    // widget (or to the form when nothing has focus).
    const std::function<void()> ways[] = {
        [&] { form->Label3_Click(); },
        [&] { form->ToolButton(8)->trigger(); },
        [&] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                          : form.get(),
                              Qt::Key_F1); },
    };
    for (const auto& open : ways) {
        QTextBrowser* help = ShownHelpWindow();
        if (help) help->close();
        // Runs pending deleteLater calls, so a help window that is being deleted is gone before
        // the null check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(ShownHelpWindow(), nullptr);
        // Activates the form again, because the help window opened in the previous round may have
        // taken the activation.
        form->activateWindow();
        open();
        help = ShownHelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->windowTitle().contains("帮助"));
        EXPECT_TRUE(help->toPlainText().contains("espeak-ng"));
    }
    ShownHelpWindow()->close();
    EXPECT_TRUE(desktop.opened.isEmpty()) << "nothing is handed to the desktop";
}

TEST_F(HelpWiringTest, WebPagesOnlyWithASite) {
    QDir().mkpath(WordDir());
    auto form = MakeWindow();
    QStringList items;
    // Collects the text of every item in every top-level menu.
    for (QAction* menu : form->menuBar()->actions()) {
        for (QAction* item : menu->menu()->actions()) items << item->text();
    }
    // Both web items follow whether a site is configured. "查看帮助" is expected either way.
    const bool site = !help::ConfiguredSite().isEmpty();
    EXPECT_EQ(items.contains("词库下载"), site);
    EXPECT_EQ(items.contains("访问作者主页"), site);
    EXPECT_TRUE(items.contains("查看帮助"));
}

}  // namespace
}  // namespace lintora::app::testing

/*
 * Loads the help HTML from the program's Qt resources and shows it in a text browser window that
 * Escape closes. ShowHelpWindow keeps that window in a static QPointer, which becomes null once
 * the window is deleted on close. While it lives, later calls only show, raise and activate the
 * same window instead of building another.
 */
#include "help/help_page.h"

#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>

#include "help/help_resources.h"

namespace lintora::help {
namespace {

// The help page in a window of its own that Escape closes.
class HelpWindow : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Escape with a modifier held, and every other key, keep the text browser's own handling.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(event);
    }
};

}  // namespace

std::string HelpPageBytes() {
    InitHelpResources();
    QFile page(":/help/zovazovizad.html");
    // An unreadable resource gives an empty string, so the window shows an empty page.
    if (!page.open(QIODevice::ReadOnly)) return std::string();
    return page.readAll().toStdString();
}

QWidget* ShowHelpWindow(QWidget* owner) {
    static QPointer<QTextBrowser> window;
    if (window && window->parentWidget() != owner) window->close();
    if (!window) {
        window = new HelpWindow(owner);
        // Makes the child a top-level window while the owner remains its parent.
        window->setWindowFlag(Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(kHelpWindowTitle);
        window->setOpenLinks(false);  // the page has no links; none may leave the program
        window->setHtml(QString::fromStdString(HelpPageBytes()));
        window->resize(640, 480);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace lintora::help

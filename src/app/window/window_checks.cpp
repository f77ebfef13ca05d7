/*
 * Drives the main window from outside its own handlers: one clicks a tree node by its shown folder
 * and bank names, two save pictures of the window. The picture helpers let pending events run
 * first, so what is captured has been painted.
 */
#include "app/window/window_checks.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTreeWidget>

#include "app/window/form1.h"

namespace lintora::app {

// Splits at the first slash: "Unit/Lesson" gives folder "Unit" and bank "Lesson"; without a slash
// the bank is empty, nothing matches and the result is false. Names are matched against the shown
// text, not the stored bytes.
bool ClickBankNode(Form1& form1, const QString& folder_and_bank) {
    const qsizetype slash = folder_and_bank.indexOf('/');
    const QString folder = folder_and_bank.left(slash);
    const QString bank = slash < 0 ? QString() : folder_and_bank.mid(slash + 1);
    QTreeWidget* tree = form1.T1();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* folder_node = tree->topLevelItem(i);
        if (folder_node->text(0) != folder) continue;
        for (int j = 0; j < folder_node->childCount(); ++j) {
            QTreeWidgetItem* bank_node = folder_node->child(j);
            if (bank_node->text(0) != bank) continue;
            tree->setCurrentItem(folder_node);
            // The folder click toggles its expansion like a real click, so a folder already open
            // is closed by it before the bank is opened.
            form1.T1_NodeClick(folder_node);
            tree->setCurrentItem(bank_node);
            form1.T1_NodeClick(bank_node);
            return true;
        }
    }
    return false;
}

bool SaveWindowPicture(Form1& form1, const QString& file) {
    QApplication::processEvents();
    return form1.grab().save(file);
}

bool SaveWindowPictureWithFileMenu(Form1& form1, const QString& file) {
    QMenuBar* bar = form1.menuBar();
    if (bar->actions().isEmpty() || !form1.screen()) return false;
    QAction* file_menu = bar->actions().first();
    // Opening the menu and letting events run makes it appear before its geometry is read.
    bar->setActiveAction(file_menu);
    QApplication::processEvents();
    QRect area = form1.frameGeometry();
    if (file_menu->menu() && file_menu->menu()->isVisible()) {
        area = area.united(file_menu->menu()->geometry());
    }
    const QRect screen = form1.screen()->geometry();
    // grabWindow takes coordinates relative to the screen, hence the shift by the screen's origin.
    const QPixmap picture = form1.screen()->grabWindow(
        0, area.x() - screen.x(), area.y() - screen.y(), area.width(), area.height());
    file_menu->menu()->hide();
    return picture.save(file);
}

}  // namespace lintora::app

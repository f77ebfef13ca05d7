/*
 * Shows a non-modal notice that an export was saved, naming the file or folder and where it lies,
 * with a button that opens that location on the desktop.
 */
#include "app/dialogs/export_notice.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "app/dialogs/prompt.h"

namespace lintora::app {

QMessageBox* ShowExportDone(QWidget* owner, const QString& what, const QString& path,
                            bool is_folder) {
    // cleanPath drops a trailing separator, so "/x/decks/" yields the name "decks"; for a file the
    // location shown is its parent folder.
    const QFileInfo info(is_folder ? QDir::cleanPath(path) : path);
    const QString folder =
        QDir::toNativeSeparators(is_folder ? info.absoluteFilePath() : info.absolutePath());
    const QString text = is_folder ? QString("已保存%1：%2\n文件夹：%3")
                                         .arg(what, info.fileName(), folder)
                                   : QString("已保存%1：%2\n位置：%3")
                                         .arg(what, info.fileName(), folder);
    auto* box = new QMessageBox(QMessageBox::NoIcon, kPromptTitle, text, QMessageBox::NoButton,
                                owner);
    box->setObjectName("exportNotice");
    // The box deletes itself when closed, so the returned pointer is good only while it is shown.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton* open = box->addButton("打开文件夹", QMessageBox::ActionRole);
    box->addButton("确定", QMessageBox::AcceptRole);
    // The connection ends with the box, and the folder is captured by value.
    QObject::connect(open, &QPushButton::clicked, box, [folder] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    });
    FitTitle(*box);
    box->show();
    return box;
}

}  // namespace lintora::app

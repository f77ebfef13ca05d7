#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace lintora::app {

// The confirmation after an export: "已保存单词文本：a.txt" with the folder it lies in, a button
// "打开文件夹" that shows that folder on the desktop, and "确定".  It does not wait: the learner
// goes on, and it closes on its buttons.  `what` names the export ("单词文本"); `path` is the
// file written, or the folder for exports of many files (`is_folder`).  Returns the box.
QMessageBox* ShowExportDone(QWidget* owner, const QString& what, const QString& path,
                            bool is_folder = false);

}  // namespace lintora::app

# Precompiled Qt headers.  Every file of the window and media libraries includes the same large
# Qt headers; compiling them once per library instead of once per file is the biggest cut in
# the clean build time (measured against a unity build, which also clashes on the file-local
# names that small files rightly repeat).  -DLINTORA_PCH=OFF builds without.
option(LINTORA_PCH "Precompile the Qt headers of the Qt-based libraries" OFF)

set(LINTORA_PCH_CORE <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QObject>
    <QString> <QStringList> <QTimer> <QUrl> <functional> <memory> <string> <vector>)
set(LINTORA_PCH_GUI ${LINTORA_PCH_CORE} <QColor> <QFont> <QGuiApplication> <QImage> <QPainter>
    <QPixmap> <QScreen>)
set(LINTORA_PCH_WIDGETS ${LINTORA_PCH_GUI} <QAction> <QApplication> <QCheckBox> <QComboBox>
    <QDialog> <QFrame> <QLabel> <QLineEdit> <QMenu> <QMenuBar> <QMessageBox> <QPushButton>
    <QSlider> <QTreeWidget> <QWidget>)

# lintora_precompile_qt(LEVEL target...): LEVEL is CORE, GUI or WIDGETS, the highest Qt module
# the targets link.  Targets that do not exist (a module not built) are skipped.
function(lintora_precompile_qt level)
  if(NOT LINTORA_PCH)
    return()
  endif()
  foreach(target ${ARGN})
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE ${LINTORA_PCH_${level}})
    endif()
  endforeach()
endfunction()

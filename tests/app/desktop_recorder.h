#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace lintora::app::testing {

// Stands in for the desktop's browser, viewer and file manager: records every address the
// program hands to the desktop.
class DesktopRecorder : public QObject {
    Q_OBJECT

  public:
    DesktopRecorder() {
        for (const char* scheme : {"http", "https", "file"}) {
            QDesktopServices::setUrlHandler(scheme, this, "Open");
        }
    }
    ~DesktopRecorder() override {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

  public slots:
    void Open(const QUrl& url) { opened << url; }
};

}  // namespace lintora::app::testing

/*
 * App builds one QApplication for the whole test binary on its first call. It forces the offscreen
 * platform when none is set, so widget tests run without a display. While a UrlRecorder is alive,
 * it takes over the http, https and file URL handlers, so tests can check which addresses would
 * have been opened.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <vector>

namespace lintora::help::testing {

inline QApplication& App() {
    // argc and argv are static because QApplication keeps referring to them for as long as it
    // exists.
    static int argc = 1;
    static char name[] = "help_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Takes the place of the desktop's browser and viewer: records every address opened.
class UrlRecorder : public QObject {
    Q_OBJECT

  public:
    UrlRecorder() {
        for (const char* scheme : {"http", "https", "file"}) {
            QDesktopServices::setUrlHandler(scheme, this, "Open");
        }
    }
    ~UrlRecorder() override {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    std::vector<QUrl> opened;

  public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace lintora::help::testing

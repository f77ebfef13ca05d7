#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "cards/card_renderer.h"

namespace lintora::cards::testing {

// A fresh folder per test, removed afterwards (also when a test made files read-only).
class TempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGuiApplication();
        dir_ = std::filesystem::temp_directory_path() /
               ("lintora_cards_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Folder() const { return dir_.string(); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

// Decodes a JPEG file with Qt's own reader, independent of the encoder under test.
inline QImage Decode(const std::string& path) {
    QImage image;
    image.load(QString::fromStdString(path), "JPG");
    return image.convertToFormat(QImage::Format_RGB32);
}

inline bool IsYellow(QRgb p) {
    return qRed(p) > 190 && qGreen(p) > 190 && qBlue(p) < 110;
}
inline bool IsWhitish(QRgb p) {
    return qRed(p) > 170 && qGreen(p) > 170 && qBlue(p) > 170;
}
inline int ChannelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace lintora::cards::testing

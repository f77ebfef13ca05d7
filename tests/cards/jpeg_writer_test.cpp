/*
 * Checks the JPEG card writer end to end. Each test fills a cDIBSection from a generated QImage
 * and writes it with WriteJpegFile into the fixture's temporary folder. It then decodes the file
 * or reads its attributes to check pixels, permissions, times and error messages. A writable
 * target is replaced and keeps its mode, while a read-only one stays untouched with no other file
 * left beside it.
 */
#include "cards/jpeg_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <filesystem>

#include "card_test_support.h"
#include "common/file_attributes.h"

namespace lintora::cards {
namespace {

using testing::ChannelDistance;
using testing::Decode;

class JpegWriterTest : public testing::TempFolderTest {};

// Red above, blue below, a green left column: shows orientation and channel order at once.
QImage Quadrants(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            QRgb c = y < height / 2 ? qRgb(220, 30, 30) : qRgb(30, 30, 220);
            if (x < 8) c = qRgb(30, 200, 30);
            image.setPixel(x, y, c);
        }
    }
    return image;
}

TEST_F(JpegWriterTest, DecodedFileShowsThePictureUprightForBothCardWidths) {
    // With three bytes a pixel, 220 gives 660 bytes a row, a multiple of four, and 150 gives 450,
    // two short of 452, so both row layouts are exercised.
    for (const int width : {220, 150}) {  // row fill 0 and 2 bytes
        const int height = width == 220 ? 161 : 110;
        cDIBSection dib;
        const QImage picture = Quadrants(width, height);
        dib.CreateFromPicture(picture);
        const std::string path = Path(std::to_string(width) + ".jpg");
        ASSERT_TRUE(mIntelJPEGLibrary::WriteJpegFile(dib, path, 90).ok());

        const QImage decoded = Decode(path);
        ASSERT_EQ(decoded.size(), picture.size()) << width;
        // Top middle is red and bottom middle blue, so an upside-down file would swap them, and a
        // red-blue channel swap would show too. (3, height/4) lies in the green column. A
        // tolerance of 12 leaves room for JPEG loss at quality 90.
        for (const QPoint p : {QPoint(width / 2, 10), QPoint(width / 2, height - 10),
                               QPoint(3, height / 4), QPoint(width - 4, height - 4)}) {
            EXPECT_LE(ChannelDistance(decoded.pixel(p), picture.pixel(p)), 12)
                << width << " at " << p.x() << "," << p.y();
        }
    }
}

TEST_F(JpegWriterTest, ReplacedCardKeepsItsPermissionBitsAndGetsTheTimeOfItsWriting) {
    cDIBSection dib;
    dib.CreateFromPicture(Quadrants(150, 110));
    const std::string path = Path("0007.jpg");
    ASSERT_TRUE(mIntelJPEGLibrary::WriteJpegFile(dib, path, 90).ok());
    FileAttributes first;
    first.permissions = 0604;
    first.access = {1200000000, 5};
    first.modification = {1300000000, 7};
    // The first file gets old times and an unusual mode so the second write can be seen to keep
    // the mode but not the times.
    ASSERT_TRUE(ApplyFileAttributes(path, first).ok());

    dib.CreateFromPicture(Quadrants(220, 161));
    ASSERT_TRUE(mIntelJPEGLibrary::WriteJpegFile(dib, path, 90).ok());
    FileAttributes after;
    ASSERT_TRUE(ReadFileAttributes(path, &after).ok());
    EXPECT_EQ(after.permissions, 0604u);
    // The modification time must be later than the 1300000000 just set, so it comes from the
    // second write and is not carried over.
    EXPECT_GT(after.modification.seconds, first.modification.seconds);
    EXPECT_EQ(Decode(path).width(), 220);  // the content is the new card's
}

TEST_F(JpegWriterTest, ReadOnlyCardIsNotReplaced) {
    cDIBSection dib;
    dib.CreateFromPicture(Quadrants(150, 110));
    const std::string path = Path("0001.jpg");
    ASSERT_TRUE(mIntelJPEGLibrary::WriteJpegFile(dib, path, 90).ok());
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

    dib.CreateFromPicture(Quadrants(220, 161));
    const Status s = mIntelJPEGLibrary::WriteJpegFile(dib, path, 90);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.message(), path + ": Permission denied");
    EXPECT_EQ(Decode(path).width(), 150);
    // Exactly one entry in the folder means the refused write left no temporary or partial file
    // beside the card.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(JpegWriterTest, MissingFolderFailsWithError26001AndCreatesNothing) {
    cDIBSection dib;
    dib.CreateFromPicture(Quadrants(150, 110));
    const std::string path = Path("missing/0002.jpg");
    const Status s = mIntelJPEGLibrary::WriteJpegFile(dib, path, 90);
    ASSERT_FALSE(s.ok());
    // Only the prefix is fixed; the text after the code may vary but must contain the path.
    EXPECT_EQ(s.message().rfind("Failed to save to JPG 2 (error 26001): ", 0), 0u) << s.message();
    EXPECT_NE(s.message().find(path), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir_));

    cDIBSection empty;
    // A cDIBSection never filled from a picture fails with code -1 instead of 2, still before
    // anything is created.
    const Status e = mIntelJPEGLibrary::WriteJpegFile(empty, Path("x.jpg"), 90);
    EXPECT_EQ(e.message().rfind("Failed to save to JPG -1 (error 26001)", 0), 0u) << e.message();
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
}  // namespace lintora::cards

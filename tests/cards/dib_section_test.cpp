#include "cards/dib_section.h"

#include <gtest/gtest.h>

#include <QImage>

namespace lintora::cards {
namespace {

TEST(DibSectionTest, RowLengthIsThreeBytesPerPixelRoundedUpToFour) {
    const struct {
        int32_t width;
        int32_t row;
    } cases[] = {{220, 660}, {150, 452}, {1, 4}, {2, 8}, {3, 12}, {4, 12}};
    for (const auto& c : cases) {
        cDIBSection dib;
        ASSERT_TRUE(dib.Create(c.width, 1)) << c.width;
        EXPECT_EQ(dib.BytesPerScanLine(), c.row) << "width " << c.width;
    }
    EXPECT_FALSE(cDIBSection::ScanLineBytes(0x7fffffff).has_value());
}

TEST(DibSectionTest, RefusesSizesThatAreEmptyOrOverflow) {
    cDIBSection dib;
    EXPECT_FALSE(dib.Create(0, 10));
    EXPECT_FALSE(dib.Create(10, -1));
    EXPECT_FALSE(dib.Create(0x7fffffff, 1));  // row length overflows
    EXPECT_FALSE(dib.Create(40000, 40000));   // image size overflows
    EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
    EXPECT_EQ(dib.hdc(), 0u);
}

// A picture whose every pixel tells its own coordinates.
QImage CoordinatePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x, y, 7));
    }
    return image;
}

TEST(DibSectionTest, CardSizedPictureIsBlueGreenRedBottomUp) {
    cDIBSection dib;
    dib.CreateFromPicture(CoordinatePicture(220, 161));
    ASSERT_NE(dib.DIBSectionBitsPtr(), nullptr);
    EXPECT_EQ(dib.Width(), 220);
    EXPECT_EQ(dib.Height(), 161);
    EXPECT_EQ(int64_t{dib.BytesPerScanLine()} * dib.Height(), 106260);

    const uint8_t* bits = dib.DIBSectionBitsPtr();
    // First row in memory: the picture's bottom row (y = 160); blue, green, red.
    EXPECT_EQ(bits[0], 7);
    EXPECT_EQ(bits[1], 160);
    EXPECT_EQ(bits[2], 0);
    const uint8_t* pixel_5_of_top_row = bits + 160 * 660 + 5 * 3;
    EXPECT_EQ(pixel_5_of_top_row[1], 0);
    EXPECT_EQ(pixel_5_of_top_row[2], 5);
}

TEST(DibSectionTest, BlockCopyTakesTheBufferSizeFromTheSourceOrigin) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(3, 2));
    std::fill_n(dib.DIBSectionBitsPtr(), dib.BytesPerScanLine() * 2, uint8_t{0xEE});
    // A 16-bit source is converted; width and height -1 mean the buffer's 3 × 2.
    const QImage source = CoordinatePicture(10, 10).convertToFormat(QImage::Format_RGB888);
    dib.LoadPictureBlt(source, 4, 6, -1, -1);
    const uint8_t* bottom = dib.DIBSectionBitsPtr();       // source row 7
    const uint8_t* top = bottom + dib.BytesPerScanLine();  // source row 6
    EXPECT_EQ(top[2], 4);
    EXPECT_EQ(top[1], 6);
    EXPECT_EQ(bottom[3 * 2 + 2], 6);  // x = 4 + 2
    EXPECT_EQ(bottom[3 * 2 + 1], 7);
    // The spare bytes after the pixels (9 of 12) are not pixels and stay as they were.
    EXPECT_EQ(bottom[9], 0xEE);

    // A copy that runs past the source's edge copies only what the source has.
    dib.LoadPictureBlt(source, 8, 9, -1, -1);
    EXPECT_EQ(top[2], 8);
    EXPECT_EQ(top[1], 9);
    EXPECT_EQ(top[3 * 2 + 2], 6);  // x = 10 lies outside: the earlier copy's (6, 6) stays
    EXPECT_EQ(bottom[1], 7);       // so does the row y = 10
}

TEST(DibSectionTest, ClearUpReleasesButKeepsTheLastSize) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(150, 110));
    EXPECT_NE(dib.hdc(), 0u);
    EXPECT_NE(dib.hDib(), 0u);
    const auto first = dib.hDib();
    ASSERT_TRUE(dib.Create(20, 10));  // replaces the earlier picture
    EXPECT_EQ(dib.Width(), 20);
    EXPECT_NE(dib.hDib(), 0u);
    (void)first;

    dib.ClearUp();
    EXPECT_EQ(dib.hdc(), 0u);
    EXPECT_EQ(dib.hDib(), 0u);
    EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
    EXPECT_EQ(dib.Width(), 20);
    EXPECT_EQ(dib.Height(), 10);

    cDIBSection from_null;
    from_null.CreateFromPicture(QImage());
    EXPECT_EQ(from_null.DIBSectionBitsPtr(), nullptr);
}

}  // namespace
}  // namespace lintora::cards

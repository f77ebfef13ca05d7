/*
 * Keeps one 24-bit picture in a bottom-up, blue-green-red buffer with rows padded to four bytes
 * and fills it from QImage pictures. Create checks the size for overflow and allocates the rows,
 * LoadPictureBlt clips a source rectangle and copies its pixels with rows flipped, and
 * CreateFromPicture runs the two in turn.
 */
#include "cards/dib_section.h"

#include <QImage>
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace lintora::cards {

std::optional<int32_t> cDIBSection::ScanLineBytes(int32_t width) {
    // Computed in 64 bits so large widths cannot overflow, e.g. width 5 gives 15 + 3 = 18, rounded
    // down to 16; width 4 gives 12.
    const int64_t bytes = (3 * static_cast<int64_t>(width) + 3) & ~int64_t{3};
    if (bytes < 0 || bytes > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(bytes);
}

bool cDIBSection::Create(int32_t lWidth, int32_t lHeight) {
    // Releasing first means a failed Create leaves no buffer behind.
    ClearUp();
    if (lWidth <= 0 || lHeight <= 0) return false;
    const std::optional<int32_t> row = ScanLineBytes(lWidth);
    if (!row) return false;
    const int64_t size = static_cast<int64_t>(*row) * lHeight;
    // The byte count must fit 32 bits, e.g. a 16-byte row by 200 rows needs 3200 bytes.
    if (size > std::numeric_limits<int32_t>::max()) return false;
    // Uninitialised on purpose: every caller copies a whole picture in right away.
    bits_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
    if (!bits_) return false;
    width_ = lWidth;
    height_ = lHeight;
    return true;
}

void cDIBSection::CreateFromPicture(const QImage& picThis) {
    // A null picture has zero size, so Create fails and nothing is copied.
    if (!Create(picThis.width(), picThis.height())) return;
    LoadPictureBlt(picThis, 0, 0, -1, -1);
}

void cDIBSection::LoadPictureBlt(const QImage& source, int32_t lSrcLeft, int32_t lSrcTop,
                                 int32_t lSrcWidth, int32_t lSrcHeight) {
    if (!bits_ || source.isNull()) return;
    if (lSrcWidth < 0) lSrcWidth = width_;
    if (lSrcHeight < 0) lSrcHeight = height_;

    // Clip to the source picture and to this buffer.
    int32_t dst_x = 0, dst_y = 0;
    // A negative origin moves the destination instead, e.g. left -2 with width 10 copies 8 columns
    // from source column 0 into buffer column 2.
    if (lSrcLeft < 0) {
        dst_x = -lSrcLeft;
        lSrcWidth += lSrcLeft;
        lSrcLeft = 0;
    }
    if (lSrcTop < 0) {
        dst_y = -lSrcTop;
        lSrcHeight += lSrcTop;
        lSrcTop = 0;
    }
    // The copy is limited by the request, the source's remaining pixels and the buffer's remaining
    // room.
    const int32_t w = std::min({lSrcWidth, source.width() - lSrcLeft, width_ - dst_x});
    const int32_t h = std::min({lSrcHeight, source.height() - lSrcTop, height_ - dst_y});
    if (w <= 0 || h <= 0) return;

    // The 32-bit formats hold each pixel as one 0xAARRGGBB word and are read directly; other
    // formats are converted once.  Alpha is dropped, as a block copy onto a bitmap does.
    QImage converted;
    const QImage* src = &source;
    const QImage::Format f = source.format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
        f != QImage::Format_ARGB32_Premultiplied) {
        converted = source.convertToFormat(QImage::Format_RGB32);
        src = &converted;
    }

    const int32_t pitch = BytesPerScanLine();
    for (int32_t y = 0; y < h; ++y) {
        const auto* in =
            reinterpret_cast<const uint32_t*>(src->constScanLine(lSrcTop + y)) + lSrcLeft;
        uint8_t* out =
            bits_.get() + static_cast<int64_t>(height_ - 1 - (dst_y + y)) * pitch + 3 * dst_x;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = in[x];
            out[0] = static_cast<uint8_t>(p);        // blue
            out[1] = static_cast<uint8_t>(p >> 8);   // green
            out[2] = static_cast<uint8_t>(p >> 16);  // red
            out += 3;
        }
    }
}

void cDIBSection::ClearUp() {
    // The width and height stay unchanged.
    bits_.reset();
}

}  // namespace lintora::cards

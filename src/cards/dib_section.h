#pragma once

#include <cstdint>
#include <memory>
#include <optional>

class QImage;

namespace lintora::cards {

// An in-memory 24-bit picture whose pixel memory is laid out as a Windows DIB: three bytes per
// pixel in blue, green, red order, rows bottom-up (the first row in memory is the picture's
// bottom row), each row padded to a multiple of four bytes.  The JPEG writer reads this memory
// in place, so the layout is part of the contract.
//
// One object holds one picture at a time; Create replaces it.  Not copyable: the pixel pointer
// handed out stays valid until the next Create or ClearUp.
class cDIBSection {
  public:
    // Opaque identities of the buffer's "drawing context" and "DIB"; 0 while empty.
    using Handle = std::uintptr_t;

    cDIBSection() = default;
    ~cDIBSection() { ClearUp(); }
    cDIBSection(const cDIBSection&) = delete;
    cDIBSection& operator=(const cDIBSection&) = delete;

    // Row length for a width: (3 × width + 3) with the two low bits cleared; nothing when that
    // does not fit a 32-bit integer.
    static std::optional<int32_t> ScanLineBytes(int32_t width);

    // Releases any earlier picture, then makes a lWidth × lHeight one whose pixels are undefined
    // until something is copied in.  False (and empty) for a size that is not positive or whose
    // byte count overflows 32 bits, or when memory runs out.
    bool Create(int32_t lWidth, int32_t lHeight);

    // Create at the picture's size, then one block copy of the whole picture.  Any QImage
    // format is accepted; it is converted to 24 bits.  A null picture leaves the object empty.
    void CreateFromPicture(const QImage& picThis);

    // Copies the source rectangle at (lSrcLeft, lSrcTop) into this buffer's top-left corner.  A
    // negative width or height means the buffer's own.  Parts outside the source or the buffer
    // are not copied.
    void LoadPictureBlt(const QImage& source, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                        int32_t lSrcWidth = -1, int32_t lSrcHeight = -1);

    // Releases the picture.  Width and Height keep reporting the last size.
    void ClearUp();

    int32_t BytesPerScanLine() const { return ScanLineBytes(width_).value_or(0); }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    uint8_t* DIBSectionBitsPtr() { return bits_.get(); }
    const uint8_t* DIBSectionBitsPtr() const { return bits_.get(); }
    Handle hdc() const { return bits_ ? reinterpret_cast<Handle>(this) : 0; }
    Handle hDib() const { return reinterpret_cast<Handle>(bits_.get()); }

  private:
    std::unique_ptr<uint8_t[]> bits_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace lintora::cards

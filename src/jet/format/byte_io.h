/*
 * Little-endian integer and IEEE floating-point reads and writes on raw page bytes, plus the split
 * of a 32-bit row pointer into its page and slot parts.
 */
#pragma once

#include <cstdint>
#include <cstring>

namespace lintora::jet {

// Little-endian access to page bytes.  Callers check bounds first.

inline uint16_t Get16(const uint8_t* p) {
    // Each byte is widened to int before shifting, so the second byte lands at bits 8-15. For
    // example, bytes 34 12 give 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t Get24(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16);
}
inline uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t Get64(const uint8_t* p) {
    // The low word comes first: the four bytes at p form bits 0-31 and the next four form bits
    // 32-63.
    return static_cast<uint64_t>(Get32(p)) | (static_cast<uint64_t>(Get32(p + 4)) << 32);
}
inline double GetDouble(const uint8_t* p) {
    uint64_t bits = Get64(p);
    double d;
    // memcpy reinterprets the bit pattern without breaking aliasing rules.
    std::memcpy(&d, &bits, sizeof d);
    return d;
}
inline float GetFloat(const uint8_t* p) {
    uint32_t bits = Get32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Row pointer: page in the upper 24 bits, slot in the low 8.
inline uint32_t PointerPage(uint32_t pointer) {
    // For example, pointer 0x00012305 gives page 0x123 here and slot 5 in PointerSlot.
    return pointer >> 8;
}
inline uint8_t PointerSlot(uint32_t pointer) {
    return static_cast<uint8_t>(pointer & 0xFF);
}

}  // namespace lintora::jet

#pragma once

// Little helpers that put integers into byte buffers in the orders the file format uses.

#include <cstdint>
#include <cstring>
#include <string>

namespace lintora::jet::writer {

inline void PutU8(char* at, uint8_t v) {
    at[0] = static_cast<char>(v);
}

inline void PutU16(char* at, uint16_t v) {
    at[0] = static_cast<char>(v & 0xFF);
    at[1] = static_cast<char>(v >> 8);
}

inline void PutU32(char* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void PutDouble(char* at, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) at[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

inline uint16_t GetU16(const char* at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(at[0]) | static_cast<uint8_t>(at[1]) << 8);
}

inline uint32_t GetU32(const char* at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(at[i]);
    return v;
}

inline void AppendU8(std::string* out, uint8_t v) {
    out->push_back(static_cast<char>(v));
}

inline void AppendU16(std::string* out, uint16_t v) {
    char b[2];
    PutU16(b, v);
    out->append(b, 2);
}

inline void AppendU32(std::string* out, uint32_t v) {
    char b[4];
    PutU32(b, v);
    out->append(b, 4);
}

// Index keys and leaf entries store numbers most significant byte first.
inline void AppendU32BigEndian(std::string* out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A row pointer: page number in the upper 24 bits, slot in the low 8.
inline uint32_t RowPointer(uint32_t page, uint8_t slot) {
    return (page << 8) | slot;
}
inline uint32_t PointerPage(uint32_t pointer) {
    return pointer >> 8;
}
inline uint8_t PointerSlot(uint32_t pointer) {
    return static_cast<uint8_t>(pointer & 0xFF);
}

}  // namespace lintora::jet::writer

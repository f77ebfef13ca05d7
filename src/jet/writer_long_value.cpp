#include "jet/writer_long_value.h"

#include <cstdint>

#include "jet/format/jet_format.h"
#include "jet/writer_bytes.h"

namespace lintora::jet::writer {

namespace {

std::string Header(uint32_t length, uint8_t kind, uint32_t pointer) {
    std::string header(kLongValueHeaderSize, '\0');
    PutU32(header.data(), (length & kLongValueLengthMask) | (uint32_t{kind} << 24));
    PutU32(header.data() + 4, pointer);
    return header;
}

constexpr size_t kChainPointerSize = 4;
constexpr size_t kChainPieceSize = kMaxRowSize - kChainPointerSize;

}  // namespace

std::string InlineLongValue(std::string_view data) {
    std::string bytes = Header(static_cast<uint32_t>(data.size()), kLongValueInline, 0);
    bytes += data;
    return bytes;
}

LongValueStore::LongValueStore(PageStore* store) : packer_(store, kLvalOwner) {}

std::string LongValueStore::Store(std::string_view data) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    if (data.size() <= kMaxRowSize) {
        return Header(length, kLongValueSingle, packer_.Add(data));
    }
    // Built from the tail so that each piece already knows where the next one lives.  The
    // tail may share a page; every full piece fills a page of its own.
    const size_t pieces = (data.size() + kChainPieceSize - 1) / kChainPieceSize;
    uint32_t next = 0;
    for (size_t k = pieces; k-- > 0;) {
        const std::string_view piece = data.substr(k * kChainPieceSize, kChainPieceSize);
        std::string row(kChainPointerSize, '\0');
        PutU32(row.data(), next);
        row += piece;
        next = row.size() == kMaxRowSize ? packer_.AddOnFreshPage(row) : packer_.Add(row);
    }
    return Header(length, kLongValueChain, next);
}

}  // namespace lintora::jet::writer

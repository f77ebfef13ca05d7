/*
 * Fills page 0 of a new file in one pass. The fields from the code page to the creation date are
 * written in plain form first and then RC4-masked in place with the fixed key. Anything inside
 * that region must therefore be set before the Rc4Apply call, while the trailer and pair bytes
 * written afterwards stay unmasked.
 */
#include "jet/writer_header.h"

#include <cmath>
#include <cstring>
#include <span>

#include "jet/format/jet_format.h"
#include "jet/format/rc4.h"
#include "jet/writer_bytes.h"

namespace lintora::jet::writer {

namespace {

// Seen at 0x6A in the reference file Jet wrote; its meaning is unknown.
constexpr uint32_t kHeaderUnknown6A = 0x261C;

}  // namespace

void WriteHeaderPage(char* page, uint16_t code_page, double creation_date) {
    PutU8(page, kPageHeader);
    PutU8(page + kHeaderMarkerOffset, 0x01);
    std::memcpy(page + kHeaderSignatureOffset, kHeaderSignature, kHeaderSignatureSize);
    PutU32(page + kHeaderVersionOffset, kVersionJet4);

    char* masked = page + kHeaderMaskedOffset;
    std::memcpy(masked, kHeaderMaskedConstants, sizeof kHeaderMaskedConstants);
    PutU16(page + kHeaderCodePageOffset, code_page);
    PutU32(page + kHeaderDatabaseKeyOffset, 0);
    // No password: the stored bytes are the mask itself, the creation day repeated.
    const uint32_t day = static_cast<uint32_t>(static_cast<int32_t>(std::floor(creation_date)));
    for (size_t i = 0; i < kHeaderPasswordSize; i += 4) {
        PutU32(page + kHeaderPasswordOffset + i, day);
    }
    PutU32(page + 0x6A, kHeaderUnknown6A);
    PutU16(page + kHeaderSortOrderOffset, kSortOrderGeneral);
    PutDouble(page + kHeaderCreationDateOffset, creation_date);
    Rc4Apply(kHeaderRc4Key,
             std::span<uint8_t>(reinterpret_cast<uint8_t*>(masked), kHeaderMaskedSize));

    std::memcpy(page + kHeaderTrailerOffset, kHeaderTrailer, sizeof kHeaderTrailer);
    // Sets the second byte of every byte pair up to the page end, then the first byte of the first
    // pair.
    for (size_t at = kHeaderPairsOffset; at < kPageSize; at += 2) PutU8(page + at + 1, 0x01);
    PutU8(page + kHeaderPairsOffset, 0x01);
}

}  // namespace lintora::jet::writer

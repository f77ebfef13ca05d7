/*
 * Validates page 0 of a database file and extracts its code page, database key and sort order. The
 * checks run in a fixed order: enough bytes for the masked region, then the signature, then the
 * format version, then a full page. Only after all of them pass is the masked region copied,
 * unmasked with RC4 and read. info is written before the key check, so it is filled even when the
 * file is refused as encoded, but it stays untouched on every earlier failure.
 */
#include "jet/format/header.h"

#include <array>
#include <cstring>

#include "jet/format/byte_io.h"
#include "jet/format/jet_format.h"
#include "jet/format/rc4.h"

namespace lintora::jet {

Status ParseHeader(const uint8_t* bytes, size_t available, const std::string& path,
                   HeaderInfo* info) {
    // The masked region ends at 0x18 + 128 = 152 bytes, so shorter input cannot even be
    // classified.
    const size_t kNeeded = kHeaderMaskedOffset + kHeaderMaskedSize;
    if (available < kNeeded) {
        return Status::Corruption(path + ": file is too short to be a Jet database (" +
                                  std::to_string(available) + " bytes)");
    }
    if (bytes[0] != kPageHeader ||
        std::memcmp(bytes + kHeaderSignatureOffset, kHeaderSignature, kHeaderSignatureSize) != 0) {
        // After a failed signature, the bytes are compared against the newer format's signature
        // only to give a more specific refusal; comparing 15 bytes leaves out the trailing zero.
        if (std::memcmp(bytes + kHeaderSignatureOffset, "Standard ACE DB", 15) == 0) {
            return Status::NotSupported(path +
                                        ": Access 2007+ (.accdb) databases are not supported; "
                                        "only Jet 4.0 (.mdb) files are");
        }
        return Status::Corruption(path + ": page 0: not a Jet database (no \"" + kHeaderSignature +
                                  "\" signature)");
    }
    const uint32_t version = Get32(bytes + kHeaderVersionOffset);
    if (version == kVersionJet3) {
        return Status::NotSupported(path +
                                    ": Jet 3 (Access 97) databases are not supported; only "
                                    "Jet 4.0 (Access 2000-2003) files are");
    }
    if (version != kVersionJet4) {
        return Status::NotSupported(path + ": Jet format version " + std::to_string(version) +
                                    " (Access 2007 or later) is not supported; only Jet 4.0 is");
    }
    // The version is read from the first bytes, so an unsupported version is reported even when
    // the page is truncated.
    if (available < kPageSize) {
        return Status::Corruption(path + ": page 0 is truncated (" + std::to_string(available) +
                                  " of " + std::to_string(kPageSize) + " bytes)");
    }

    // Unmasking a copy leaves the caller's bytes unchanged. The keystream starts fresh at the
    // region's first byte, so the copy must begin exactly at kHeaderMaskedOffset.
    std::array<uint8_t, kHeaderMaskedSize> masked;
    std::memcpy(masked.data(), bytes + kHeaderMaskedOffset, masked.size());
    Rc4Apply(kHeaderRc4Key, masked);
    // Maps a file offset to its place in the unmasked copy. For example, the code page at 0x3C
    // sits at index 0x3C - 0x18 = 36.
    auto field = [&](size_t file_offset) {
        return masked.data() + file_offset - kHeaderMaskedOffset;
    };
    info->code_page = Get16(field(kHeaderCodePageOffset));
    info->database_key = Get32(field(kHeaderDatabaseKeyOffset));
    info->sort_order = Get16(field(kHeaderSortOrderOffset));
    if (info->database_key != 0) {
        return Status::NotSupported(path + ": encoded (encrypted) Jet databases are not supported");
    }
    return Status::Ok();
}

}  // namespace lintora::jet

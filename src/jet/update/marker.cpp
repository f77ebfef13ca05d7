#include "jet/update/marker.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/file_attributes.h"
#include "jet/format/jet_format.h"

namespace lintora::jet {
namespace {

bool IsJet4Header(const unsigned char* head) {
    const uint32_t version = static_cast<uint32_t>(head[kHeaderVersionOffset]) |
                             static_cast<uint32_t>(head[kHeaderVersionOffset + 1]) << 8 |
                             static_cast<uint32_t>(head[kHeaderVersionOffset + 2]) << 16 |
                             static_cast<uint32_t>(head[kHeaderVersionOffset + 3]) << 24;
    return head[0] == kPageHeader &&
           std::memcmp(head + kHeaderSignatureOffset, kHeaderSignature, kHeaderSignatureSize) ==
               0 &&
           version == kVersionJet4;
}

}  // namespace

Status WriteMarkerByte(const std::string& path, uint8_t value) {
    LINTORA_RETURN_IF_ERROR(RequireRegularFile(path));
    FileAttributes attributes;
    if (ReadFileAttributes(path, &attributes).ok() && attributes.read_only) {
        return Status::IOError(path + ": cannot open for update: " + std::strerror(EACCES));
    }
    // "r+b" never creates a file, which is the point: a vanished bank must stay vanished.
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) {
        if (errno == ENOENT) return Status::NotFound(path + ": no such file");
        return Status::IOError(path + ": cannot open for update: " + std::strerror(errno));
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(f, std::fclose);
    // The byte is ours to change only in a bank: a Jet 4.0 header, whatever the marker holds.
    // Any other file clicked by mistake is left exactly as it is.
    unsigned char head[kHeaderVersionOffset + 4];
    if (std::fread(head, 1, sizeof head, f) != sizeof head || !IsJet4Header(head)) {
        return Status::NotSupported(path + ": not a Jet 4.0 database; marker byte not written");
    }
    if (std::fseek(f, static_cast<long>(kHeaderMarkerOffset), SEEK_SET) != 0 ||
        std::fputc(value, f) == EOF || std::fflush(f) != 0) {
        return Status::IOError(path + ": writing the marker byte failed: " + std::strerror(errno));
    }
    if (std::fclose(closer.release()) != 0) {
        return Status::IOError(path +
                               ": closing after the marker write failed: " + std::strerror(errno));
    }
    return Status::Ok();
}

}  // namespace lintora::jet

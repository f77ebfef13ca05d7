#include "cards/jpeg_writer.h"

#include <turbojpeg.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "common/file_attributes.h"
#include "common/file_replace.h"

namespace lintora::cards::mIntelJPEGLibrary {
namespace {

std::string ErrorSuffix() {
    return " (error " + std::to_string(kJpegErrorNumber) + ")";
}

Status SaveFailed(int code, const std::string& path, const std::string& reason) {
    std::string message = "Failed to save to JPG " + std::to_string(code) + ErrorSuffix() + ": " +
                          path + ": " + reason;
    // A positive code is the system's error number, kept for the learner's message.
    if (code > 0) return Status::FromSystemError(code, std::move(message));
    return Status::IOError(std::move(message));
}

// Owns one compressor and the JPEG bytes it produced.
struct Compressor {
    tjhandle handle = nullptr;
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    ~Compressor() {
        if (jpeg) tjFree(jpeg);
        if (handle) tjDestroy(handle);
    }
};

}  // namespace

Status WriteJpegFile(const cDIBSection& picture, const std::string& path, int32_t quality) {
    Compressor c;
    c.handle = tjInitCompress();
    if (!c.handle) {
        return Status::IOError("Failed to initialise the IJL library: -1" + ErrorSuffix() + ": " +
                               tjGetErrorStr2(nullptr));
    }

    // A read-only card stays as it is, before any work is done on the new one.
    FileAttributes old;
    if (ReadFileAttributes(path, &old).ok() && old.read_only) {
        return Status::FromSystemError(EACCES, path + ": " + std::strerror(EACCES));
    }

    if (picture.DIBSectionBitsPtr() == nullptr || picture.Width() <= 0 || picture.Height() <= 0) {
        return SaveFailed(-1, path, "the picture is empty");
    }
    // The encoder reads the rows bottom-up in blue-green-red order with the buffer's own row
    // pitch, so the pixels are not copied or reordered first.
    if (tjCompress2(c.handle, picture.DIBSectionBitsPtr(), picture.Width(),
                    picture.BytesPerScanLine(), picture.Height(), TJPF_BGR, &c.jpeg, &c.size,
                    TJSAMP_420, quality, TJFLAG_BOTTOMUP) != 0) {
        return SaveFailed(-1, path, tjGetErrorStr2(c.handle));
    }

    int error = 0;
    const Status s =
        ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(c.jpeg), c.size), &error);
    if (!s.ok()) {
        return SaveFailed(error, path, error != 0 ? std::strerror(error) : s.message());
    }
    return Status::Ok();
}

}  // namespace lintora::cards::mIntelJPEGLibrary

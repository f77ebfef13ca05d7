/*
 * Builds statuses from system error numbers and renders any status as text.
 */
#include "common/status.h"

#include <cerrno>

namespace lintora {

Status Status::FromSystemError(int error, std::string msg) {
    // ENOENT becomes NotFound so callers can test IsNotFound for a missing file; every other
    // number is an IOError, and the number itself is kept.
    Status status(error == ENOENT ? Code::kNotFound : Code::kIOError, std::move(msg));
    status.system_error_ = error;
    return status;
}

std::string Status::ToString() const {
    const char* kind = "OK";
    switch (code_) {
        // A success prints as "OK" alone, without its empty message.
        case Code::kOk: return kind;
        case Code::kNotFound: kind = "Not found"; break;
        case Code::kCorruption: kind = "Corruption"; break;
        case Code::kNotSupported: kind = "Not supported"; break;
        case Code::kInvalidArgument: kind = "Invalid argument"; break;
        case Code::kIOError: kind = "IO error"; break;
        case Code::kStale: kind = "Changed meanwhile"; break;
    }
    return std::string(kind) + ": " + message_;
}

}  // namespace lintora

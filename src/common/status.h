#pragma once

#include <string>
#include <utility>

namespace lintora {

// The result of an operation that can fail: success, or an error kind with a message that
// says which file, where, and what is wrong.  Cheap to copy; compare with ok().
class Status {
public:
    enum class Code {
        kOk,
        kNotFound,
        kCorruption,
        kNotSupported,
        kInvalidArgument,
        kIOError,
        kStale,
    };

    Status() = default;

    static Status Ok() { return Status(); }
    static Status NotFound(std::string msg) { return Status(Code::kNotFound, std::move(msg)); }
    static Status Corruption(std::string msg) { return Status(Code::kCorruption, std::move(msg)); }
    static Status NotSupported(std::string msg) {
        return Status(Code::kNotSupported, std::move(msg));
    }
    static Status InvalidArgument(std::string msg) {
        return Status(Code::kInvalidArgument, std::move(msg));
    }
    static Status IOError(std::string msg) { return Status(Code::kIOError, std::move(msg)); }
    // What the caller read no longer matches the file (another program replaced or changed it):
    // read it again before deciding anything.
    static Status Stale(std::string msg) { return Status(Code::kStale, std::move(msg)); }
    // A failed system call: NotFound for ENOENT, otherwise IOError; the error number is kept so
    // the window can say what went wrong in the learner's language.
    static Status FromSystemError(int error, std::string msg);

    bool ok() const { return code_ == Code::kOk; }
    Code code() const { return code_; }
    bool IsNotFound() const { return code_ == Code::kNotFound; }
    bool IsCorruption() const { return code_ == Code::kCorruption; }
    bool IsNotSupported() const { return code_ == Code::kNotSupported; }
    bool IsInvalidArgument() const { return code_ == Code::kInvalidArgument; }
    bool IsIOError() const { return code_ == Code::kIOError; }
    bool IsStale() const { return code_ == Code::kStale; }

    const std::string& message() const { return message_; }
    // The system's error number (errno) behind the failure; 0 when there was none.
    int system_error() const { return system_error_; }

    // "Corruption: file.wrd: page 7: row 3 runs past the page end"
    std::string ToString() const;

private:
    Status(Code code, std::string msg) : code_(code), message_(std::move(msg)) {}

    Code code_ = Code::kOk;
    std::string message_;
    int system_error_ = 0;
};

}  // namespace lintora

// Returns the status of `expr` from the enclosing function when it is an error.
#define LINTORA_RETURN_IF_ERROR(expr)               \
    do {                                            \
        ::lintora::Status lintora_status_ = (expr); \
        if (!lintora_status_.ok()) return lintora_status_; \
    } while (0)

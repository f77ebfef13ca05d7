#include "common/file_lock.h"

#include <fcntl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lintora {
namespace {

bool TryLock(int fd, short type, int* error) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;  // to the end of the file, however long it grows
    if (::fcntl(fd, F_OFD_SETLK, &range) == 0) return true;
    *error = errno;
    return false;
}

}  // namespace

Status WriterLock::Acquire(int fd, const std::string& path, std::chrono::milliseconds wait) {
    Release();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // A writer holds the lock for one page write and its flush: a few milliseconds.  Short
    // sleeps at first, longer ones while it stays busy.
    std::chrono::microseconds pause{200};
    for (;;) {
        int error = 0;
        if (TryLock(fd, F_WRLCK, &error)) {
            fd_ = fd;
            return Status::Ok();
        }
        if (error != EAGAIN && error != EACCES && error != EINTR) {
            return Status::FromSystemError(error, path + ": cannot lock for writing");
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return Status::IOError(std::string(kFileBusyText) + "（" + path +
                                   ": another program kept it locked for " +
                                   std::to_string(wait.count()) + " ms）");
        }
        struct timespec ts {0, static_cast<long>(pause.count()) * 1000};
        ::nanosleep(&ts, nullptr);
        pause = std::min(pause * 2, std::chrono::microseconds{10000});
    }
}

void WriterLock::Release() {
    if (fd_ < 0) return;
    int error = 0;
    (void)TryLock(fd_, F_UNLCK, &error);
    fd_ = -1;
}

}  // namespace lintora

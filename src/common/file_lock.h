#pragma once

// One writer at a time per file, across processes.  A writer that reads part of a file, changes
// it and writes it back holds an exclusive lock on the file meanwhile, so that two such writers
// never both start from the same old contents.  Readers take no lock.
//
// The lock is an open-file-description lock on the whole file: it belongs to the open file, not
// to the process, so two opens in one process exclude each other as two processes do, and it is
// let go when the file is closed or the process ends (also when it is killed).
//
//   WriterLock lock;
//   Status s = lock.Acquire(fd, path);    // waits a few seconds at most
//   ... read, change, write ...
//   lock.Release();                       // or let it go out of scope

#include <chrono>
#include <string>

#include "common/status.h"

namespace lintora {

// The message when another program kept the lock for the whole wait.
inline constexpr char kFileBusyText[] = "词库正被另一个程序写入";

class WriterLock {
  public:
    // How long Acquire waits for another writer before it gives up.
    static constexpr std::chrono::milliseconds kWait{3000};

    WriterLock() = default;
    ~WriterLock() { Release(); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // Locks the file open at `fd` (opened for writing), waiting at most `wait` for a writer that
    // holds it.  An IOError beginning with kFileBusyText when the wait runs out; `path` names
    // the file in messages.
    Status Acquire(int fd, const std::string& path, std::chrono::milliseconds wait = kWait);
    void Release();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace lintora

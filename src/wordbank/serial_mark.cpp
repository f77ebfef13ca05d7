#include "wordbank/serial_mark.h"

#include <fcntl.h>
#include <unistd.h>

#include "common/file_lock.h"
#include "wordbank/word_bank_file.h"
#include "wordbank/word_set.h"

namespace lintora::wordbank {
namespace {

// Opens the word with `serial`.  Reading takes no lock, so it may meet another writer's change
// half made (a row moved between pages) and take it for damage: then it reads once more while
// holding the writers' lock, when no change is half made.
Status OpenSerial(WordSet* set, const std::string& path, int32_t serial) {
    Status s = set->Open(RangeQuery(serial, serial), ConnectionString(path));
    if (!s.IsCorruption()) return s;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return s;
    WriterLock lock;
    if (lock.Acquire(fd, path).ok()) {
        set->Close();
        s = set->Open(RangeQuery(serial, serial), ConnectionString(path));
    }
    lock.Release();
    ::close(fd);
    return s;
}

}  // namespace

Status SetNewWordFlagOfSerial(const std::string& path, int32_t serial, std::string_view flag) {
    // A bank that another program replaced or rewrote between our reading it and our write is
    // read again: the serial is what the caller means, wherever its row now lies.
    constexpr int kAttempts = 3;
    Status s;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        WordSet set;
        LINTORA_RETURN_IF_ERROR(OpenSerial(&set, path, serial));
        if (set.RecordCount() == 0) {
            return Status::NotFound(path + ": no word with serial " + std::to_string(serial));
        }
        s = Status::Ok();
        for (int32_t i = 0; i < set.RecordCount() && s.ok(); ++i, set.MoveNext()) {
            s = set.SetNewWordFlag(flag);
        }
        if (!s.IsStale()) return s;
    }
    return s;
}

}  // namespace lintora::wordbank

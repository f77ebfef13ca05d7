#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/file_lock.h"
#include "common/status.h"
#include "jet/format/jet_format.h"

namespace lintora::jet {

// The whole database file held in memory (banks are a few megabytes at most), checked on open.
// The file stays open: page reads are bounds-checked; writes go to that same file one whole page
// at a time and are flushed before the in-memory copy changes.
//
// Writers hold the file's writer lock (one writer at a time, across processes) from the read of
// a page they change to its write: see UpdateLock.
class PageFile {
  public:
    static Status Open(const std::string& path, bool writable, std::shared_ptr<PageFile>* out);
    ~PageFile();
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    const std::string& path() const { return path_; }
    bool writable() const { return writable_; }
    uint32_t page_count() const { return page_count_; }
    uint16_t code_page() const { return code_page_; }

    // Page n, or a Corruption error naming the page when it lies past the end of the file.
    Status GetPage(uint32_t n, const uint8_t** page) const;
    // Page n without a check, for callers that already checked n < page_count().
    const uint8_t* page(uint32_t n) const { return data_.data() + size_t{n} * kPageSize; }

    // Reloads page n from disk, so that an update starts from what the file holds now.
    Status ReloadPage(uint32_t n);
    // Writes a whole page in place and flushes it; on success the memory copy follows.  Only
    // under an UpdateLock.
    Status WritePage(uint32_t n, const uint8_t* bytes);
    // Adds a page at the end of the file (page number page_count()) and flushes it.
    Status AppendPage(const uint8_t* bytes);

    // "path: page n: what" as a Corruption status.
    Status Corrupt(uint32_t n, const std::string& what) const;
    Status Corrupt(const std::string& what) const;

    // Held while a writer reads, changes and writes pages.  Taking it waits (a few seconds at
    // most) for another writer, then checks that the path still names the file that was opened
    // (Stale when it was replaced) and, when another writer changed the file since this one last
    // looked, reads the whole file again.  Nested locks of one PageFile share the first.
    class UpdateLock {
      public:
        explicit UpdateLock(PageFile& file);
        ~UpdateLock();
        UpdateLock(const UpdateLock&) = delete;
        UpdateLock& operator=(const UpdateLock&) = delete;
        const Status& status() const { return status_; }
        // True when the file was read again because someone else had written it.
        bool reloaded() const { return reloaded_; }

      private:
        PageFile& file_;
        Status status_;
        bool reloaded_ = false;
    };

  private:
    PageFile() = default;
    Status ReadAll();
    Status Lock(bool* reloaded);
    void Unlock();
    void NoteOwnWrite();

    std::string path_;
    bool writable_ = false;
    int fd_ = -1;
    uint32_t page_count_ = 0;
    uint16_t code_page_ = 0;
    std::vector<uint8_t> data_;

    WriterLock writer_lock_;
    int lock_depth_ = 0;
    // The file's size and change time as this process last left it: anything else at the next
    // lock means another writer came in between.
    struct Seen {
        off_t size = -1;
        int64_t change_seconds = 0, change_nanoseconds = 0;
        bool operator==(const Seen&) const = default;
    } seen_;
    bool locked_before_ = false;
};

}  // namespace lintora::jet

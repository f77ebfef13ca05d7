/*
 * Keeps a whole database file in memory and writes pages back to it. Open checks the path, opens
 * the descriptor, reads everything with ReadAll, then checks the header and page count; readers
 * then take pages from that copy. Writers go through UpdateLock, which calls Lock to take the
 * cross-process writer lock and then either fails as Stale when the file was replaced or reads it
 * all again when someone else changed it. WritePage and AppendPage write and flush whole pages,
 * and NoteOwnWrite records size and change time for the next Lock to compare.
 */
#include "jet/read/page_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/file_attributes.h"
#include "jet/format/header.h"

namespace lintora::jet {

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// Loops until size bytes are read or the file ends; got reports how many came in, so a short count
// means the end of the file, and false means a read error other than an interrupt.
bool ReadFully(int fd, uint8_t* into, size_t size, off_t at, size_t* got) {
    *got = 0;
    while (*got < size) {
        const ssize_t n = ::pread(fd, into + *got, size - *got, at + static_cast<off_t>(*got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        *got += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

Status PageFile::Open(const std::string& path, bool writable, std::shared_ptr<PageFile>* out) {
    LINTORA_RETURN_IF_ERROR(RequireRegularFile(path));
    // A file marked read-only stays unchanged even for a user the system would let write it.
    FileAttributes attributes;
    // Failing to read the attributes does not block opening; only a read-only mark does.
    if (writable && ReadFileAttributes(path, &attributes).ok() && attributes.read_only) {
        return Status::IOError(path + ": cannot open for update: " + std::strerror(EACCES));
    }
    std::shared_ptr<PageFile> file(new PageFile());
    file->path_ = path;
    file->writable_ = writable;
    file->fd_ = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (file->fd_ < 0) {
        if (errno == ENOENT) return Status::NotFound(path + ": no such file");
        return Status::IOError(path + ": cannot open" + (writable ? " for update: " : ": ") +
                               ErrnoText());
    }
    LINTORA_RETURN_IF_ERROR(file->ReadAll());
    HeaderInfo header;
    // The header is checked before the size, so a file that is not a database at all is reported
    // by ParseHeader rather than as truncated.
    LINTORA_RETURN_IF_ERROR(ParseHeader(file->data_.data(), file->data_.size(), path, &header));
    if (file->data_.size() % kPageSize != 0) {
        return Status::Corruption(path + ": file is truncated: its size " +
                                  std::to_string(file->data_.size()) +
                                  " is not a whole number of 4096-byte pages");
    }
    // The file must reach past the catalog's definition page; shorter files are rejected here.
    if (file->page_count_ <= kCatalogTdefPage) {
        return Status::Corruption(path + ": file is truncated: only " +
                                  std::to_string(file->page_count_) +
                                  " pages, the catalog definition (page 2) is missing");
    }
    file->code_page_ = header.code_page;
    *out = std::move(file);
    return Status::Ok();
}

PageFile::~PageFile() {
    writer_lock_.Release();
    if (fd_ >= 0) ::close(fd_);
}

Status PageFile::ReadAll() {
    // One read of the whole file; the size is only a hint, the read decides.
    struct stat st {};
    const off_t hint = ::fstat(fd_, &st) == 0 ? st.st_size : 0;
    // One byte more than the stated size lets a single read end the loop: an 8192-byte file fills
    // 8192 of 8193 bytes, which is short, so the loop stops. Without a size, 64 pages are tried
    // first.
    data_.resize(hint > 0 ? static_cast<size_t>(hint) + 1 : kPageSize * 64);
    size_t used = 0;
    for (;;) {
        // A full buffer means the file may be longer than expected, so the buffer doubles and
        // reading goes on.
        if (used == data_.size()) data_.resize(data_.size() * 2);
        size_t got = 0;
        if (!ReadFully(fd_, data_.data() + used, data_.size() - used, static_cast<off_t>(used),
                       &got)) {
            return Status::IOError(path_ + ": read failed: " + ErrnoText());
        }
        used += got;
        if (got == 0 || used < data_.size()) break;
    }
    data_.resize(used);
    page_count_ = static_cast<uint32_t>(used / kPageSize);
    return Status::Ok();
}

Status PageFile::GetPage(uint32_t n, const uint8_t** page) const {
    if (n >= page_count_) {
        return Corrupt("page " + std::to_string(n) + " is past the end of the file (" +
                       std::to_string(page_count_) + " pages)");
    }
    *page = this->page(n);
    return Status::Ok();
}

Status PageFile::ReloadPage(uint32_t n) {
    if (n >= page_count_) return Corrupt(n, "past the end of the file");
    uint8_t buffer[kPageSize];
    size_t got = 0;
    // A short read here means the file is now shorter than when it was read.
    if (!ReadFully(fd_, buffer, kPageSize, static_cast<off_t>(size_t{n} * kPageSize), &got) ||
        got != kPageSize) {
        return Status::IOError(path_ + ": page " + std::to_string(n) +
                               ": cannot be read again (was the file truncated?)");
    }
    std::memcpy(data_.data() + size_t{n} * kPageSize, buffer, kPageSize);
    return Status::Ok();
}

Status PageFile::AppendPage(const uint8_t* bytes) {
    // The file may have grown since it was read (another process added a page): add after that.
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return Status::IOError(path_ + ": cannot look at: " + ErrnoText());
    const off_t size = st.st_size;
    if (size % static_cast<off_t>(kPageSize) != 0) {
        return Corrupt("its size changed to " + std::to_string(size) +
                       " bytes, not a whole number of pages");
    }
    const uint32_t n = static_cast<uint32_t>(size / static_cast<off_t>(kPageSize));
    // Any other page count means another process changed the file after this copy was taken.
    if (n != page_count_) {
        return Status::Stale(path_ + ": the file was changed by someone else (" +
                             std::to_string(n) + " pages, " + std::to_string(page_count_) +
                             " when read); open it again");
    }
    data_.resize(data_.size() + kPageSize);
    // The count is raised first because WritePage refuses page numbers at or past page_count().
    ++page_count_;
    const Status s = WritePage(n, bytes);
    if (!s.ok()) {
        --page_count_;
        data_.resize(data_.size() - kPageSize);
        // A part of a page at the end would make the whole file unreadable.
        (void)::ftruncate(fd_, size);
    }
    return s;
}

Status PageFile::WritePage(uint32_t n, const uint8_t* bytes) {
    if (!writable_) return Status::InvalidArgument(path_ + ": opened read-only");
    if (n >= page_count_) return Corrupt(n, "past the end of the file");
    const std::string where = path_ + ": page " + std::to_string(n) + ": ";
    // One write of the whole page: a reader sees the old page or the new one.
    size_t done = 0;
    while (done < kPageSize) {
        const ssize_t w = ::pwrite(fd_, bytes + done, kPageSize - done,
                                   static_cast<off_t>(size_t{n} * kPageSize + done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return Status::IOError(where + "write failed: " + ErrnoText());
        done += static_cast<size_t>(w);
    }
    // On the disk before the call returns: a mark the learner made must survive a power cut.
    if (::fdatasync(fd_) != 0) return Status::IOError(where + "flush failed: " + ErrnoText());
    // Memory changes only after the write and flush succeed, so on failure the copy keeps the old
    // page.
    std::memcpy(data_.data() + size_t{n} * kPageSize, bytes, kPageSize);
    NoteOwnWrite();
    return Status::Ok();
}

void PageFile::NoteOwnWrite() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return;
    // Lock compares these values at the next lock to see whether someone else wrote in between.
    seen_ = {st.st_size, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

Status PageFile::Lock(bool* reloaded) {
    *reloaded = false;
    // Only the outermost call takes the lock; nested calls just count.
    if (lock_depth_++ > 0) return Status::Ok();
    if (!writable_) {
        --lock_depth_;
        return Status::InvalidArgument(path_ + ": opened read-only");
    }
    Status s = writer_lock_.Acquire(fd_, path_);
    if (s.ok()) {
        // Waiting may have taken long enough for another program to put a new file in place.
        struct stat now {}, mine {};
        if (::stat(path_.c_str(), &now) != 0 || ::fstat(fd_, &mine) != 0 ||
            now.st_dev != mine.st_dev || now.st_ino != mine.st_ino) {
            s = Status::Stale(path_ + ": the bank was replaced by another program meanwhile");
        } else if (!locked_before_ ||
                   !(seen_ == Seen{mine.st_size, mine.st_ctim.tv_sec, mine.st_ctim.tv_nsec})) {
            // Someone else wrote (or this is the first write): start from the whole file as it
            // is now, not from the copy read at open.
            s = ReadAll();
            if (s.ok() && data_.size() % kPageSize != 0) {
                s = Corrupt("its size changed to " + std::to_string(data_.size()) +
                            " bytes, not a whole number of pages");
            }
            *reloaded = s.ok();
            if (s.ok()) NoteOwnWrite();
        }
        // After the first successful lock, later locks reread only when size or change time differ
        // from what this process last left.
        locked_before_ = true;
    }
    if (!s.ok()) {
        // On any failure the writer lock is released and the count reset, so the caller holds
        // nothing.
        writer_lock_.Release();
        lock_depth_ = 0;
    }
    return s;
}

void PageFile::Unlock() {
    // The lock is given up only when the outermost holder unlocks; an extra Unlock at depth 0 does
    // nothing.
    if (lock_depth_ > 0 && --lock_depth_ == 0) writer_lock_.Release();
}

PageFile::UpdateLock::UpdateLock(PageFile& file) : file_(file) {
    status_ = file_.Lock(&reloaded_);
}

PageFile::UpdateLock::~UpdateLock() {
    // A failed lock did not leave the depth raised, so it must not lower it.
    if (status_.ok()) file_.Unlock();
}

Status PageFile::Corrupt(uint32_t n, const std::string& what) const {
    return Status::Corruption(path_ + ": page " + std::to_string(n) + ": " + what);
}

Status PageFile::Corrupt(const std::string& what) const {
    return Status::Corruption(path_ + ": " + what);
}

}  // namespace lintora::jet

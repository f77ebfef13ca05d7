#include "jet/read/page_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/file_attributes.h"
#include "common/file_sync.h"
#include "jet/format/header.h"

namespace lintora::jet {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string ErrnoText() {
    return std::strerror(errno);
}

}  // namespace

Status PageFile::Open(const std::string& path, bool writable, std::shared_ptr<PageFile>* out) {
    LINTORA_RETURN_IF_ERROR(RequireRegularFile(path));
    // A file marked read-only stays unchanged even for a user the system would let write it.
    FileAttributes attributes;
    if (writable && ReadFileAttributes(path, &attributes).ok() && attributes.read_only) {
        return Status::IOError(path + ": cannot open for update: " + std::strerror(EACCES));
    }
    FilePtr f(std::fopen(path.c_str(), writable ? "r+b" : "rb"));
    if (!f) {
        if (errno == ENOENT) return Status::NotFound(path + ": no such file");
        return Status::IOError(path + ": cannot open" + (writable ? " for update: " : ": ") +
                               ErrnoText());
    }
    std::shared_ptr<PageFile> file(new PageFile());
    file->path_ = path;
    file->writable_ = writable;

    // One read of the whole file; the size query is only a hint, the read decides.
    std::vector<uint8_t>& data = file->data_;
    long hint = 0;
    if (std::fseek(f.get(), 0, SEEK_END) == 0) hint = std::ftell(f.get());
    std::rewind(f.get());
    data.resize(hint > 0 ? static_cast<size_t>(hint) + 1 : kPageSize * 64);
    size_t used = 0;
    for (;;) {
        if (used == data.size()) data.resize(data.size() * 2);
        const size_t got = std::fread(data.data() + used, 1, data.size() - used, f.get());
        used += got;
        if (got == 0) break;
    }
    if (std::ferror(f.get())) return Status::IOError(path + ": read failed: " + ErrnoText());
    data.resize(used);

    HeaderInfo header;
    Status s = ParseHeader(data.data(), data.size(), path, &header);
    if (!s.ok()) return s;
    if (used % kPageSize != 0) {
        return Status::Corruption(path + ": file is truncated: its size " + std::to_string(used) +
                                  " is not a whole number of 4096-byte pages");
    }
    file->page_count_ = static_cast<uint32_t>(used / kPageSize);
    if (file->page_count_ <= kCatalogTdefPage) {
        return Status::Corruption(path + ": file is truncated: only " +
                                  std::to_string(file->page_count_) +
                                  " pages, the catalog definition (page 2) is missing");
    }
    file->code_page_ = header.code_page;
    *out = std::move(file);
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
    FilePtr f(std::fopen(path_.c_str(), "rb"));
    if (!f) return Status::IOError(path_ + ": cannot reopen: " + ErrnoText());
    uint8_t buffer[kPageSize];
    if (std::fseek(f.get(), static_cast<long>(size_t{n} * kPageSize), SEEK_SET) != 0 ||
        std::fread(buffer, 1, kPageSize, f.get()) != kPageSize) {
        return Status::IOError(path_ + ": page " + std::to_string(n) +
                               ": cannot be read again (was the file truncated?)");
    }
    std::memcpy(data_.data() + size_t{n} * kPageSize, buffer, kPageSize);
    return Status::Ok();
}

Status PageFile::AppendPage(const uint8_t* bytes) {
    // The file may have grown since it was read (another process added a page): add after that.
    FilePtr f(std::fopen(path_.c_str(), "rb"));
    if (!f) return Status::IOError(path_ + ": cannot reopen: " + ErrnoText());
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return Status::IOError(path_ + ": seek failed");
    const long size = std::ftell(f.get());
    f.reset();
    if (size < 0 || size % static_cast<long>(kPageSize) != 0) {
        return Corrupt("its size changed to " + std::to_string(size) +
                       " bytes, not a whole number of pages");
    }
    const uint32_t n = static_cast<uint32_t>(size / static_cast<long>(kPageSize));
    if (n != page_count_) {
        return Status::IOError(path_ + ": the file was changed by someone else (" +
                               std::to_string(n) + " pages, " + std::to_string(page_count_) +
                               " when read); open it again");
    }
    data_.resize(data_.size() + kPageSize);
    ++page_count_;
    const Status s = WritePage(n, bytes);
    if (!s.ok()) {
        --page_count_;
        data_.resize(data_.size() - kPageSize);
        // A part of a page at the end would make the whole file unreadable.
        (void)::truncate(path_.c_str(), size);
    }
    return s;
}

Status PageFile::WritePage(uint32_t n, const uint8_t* bytes) {
    if (!writable_) return Status::InvalidArgument(path_ + ": opened read-only");
    if (n >= page_count_) return Corrupt(n, "past the end of the file");
    FilePtr f(std::fopen(path_.c_str(), "r+b"));
    if (!f) return Status::IOError(path_ + ": cannot open for update: " + ErrnoText());
    const std::string where = path_ + ": page " + std::to_string(n) + ": ";
    if (std::fseek(f.get(), static_cast<long>(size_t{n} * kPageSize), SEEK_SET) != 0) {
        return Status::IOError(where + "seek failed: " + ErrnoText());
    }
    // On the disk before the call returns: a mark the learner made must survive a power cut.
    if (std::fwrite(bytes, 1, kPageSize, f.get()) != kPageSize || !SyncToDisk(f.get())) {
        return Status::IOError(where + "write failed: " + ErrnoText());
    }
    if (std::fclose(f.release()) != 0) {
        return Status::IOError(where + "closing after the write failed: " + ErrnoText());
    }
    std::memcpy(data_.data() + size_t{n} * kPageSize, bytes, kPageSize);
    return Status::Ok();
}

Status PageFile::Corrupt(uint32_t n, const std::string& what) const {
    return Status::Corruption(path_ + ": page " + std::to_string(n) + ": " + what);
}

Status PageFile::Corrupt(const std::string& what) const {
    return Status::Corruption(path_ + ": " + what);
}

}  // namespace lintora::jet

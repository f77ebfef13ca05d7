#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/status.h"
#include "jet/format/jet_format.h"

namespace lintora::jet {

// The whole database file held in memory (banks are a few megabytes at most), checked on open.
// Page reads are bounds-checked; writes go to disk one whole page at a time and are flushed
// before the in-memory copy changes.
class PageFile {
  public:
    static Status Open(const std::string& path, bool writable, std::shared_ptr<PageFile>* out);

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
    // Writes a whole page in place and flushes it; on success the memory copy follows.
    Status WritePage(uint32_t n, const uint8_t* bytes);
    // Adds a page at the end of the file (page number page_count()) and flushes it.
    Status AppendPage(const uint8_t* bytes);

    // "path: page n: what" as a Corruption status.
    Status Corrupt(uint32_t n, const std::string& what) const;
    Status Corrupt(const std::string& what) const;

  private:
    PageFile() = default;

    std::string path_;
    bool writable_ = false;
    uint32_t page_count_ = 0;
    uint16_t code_page_ = 0;
    std::vector<uint8_t> data_;
};

}  // namespace lintora::jet

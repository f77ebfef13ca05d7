#pragma once

// The file being built: a growing run of zeroed 4096-byte pages, and a packer that fills data
// pages (rows from the page end, slots from the front) for one owner.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lintora::jet::writer {

class PageStore {
  public:
    // Appends a zeroed page and returns its number.
    uint32_t Allocate();
    uint32_t page_count() const;
    char* Page(uint32_t number);
    // Bytes of the row a pointer names on a data page (for filling reserved rows later).
    char* Row(uint32_t row_pointer);
    std::string& bytes() { return bytes_; }

  private:
    std::string bytes_;
};

// Largest row a data page can hold: the page minus its 14-byte head and one slot.
inline constexpr size_t kMaxRowSize = 4096 - 14 - 2;

class RowPacker {
  public:
    // owner: the value of bytes 4..7 of every page it opens (TDEF page, "LVAL" or 0).
    RowPacker(PageStore* store, uint32_t owner);

    // Places a row (at most kMaxRowSize bytes) and returns its row pointer.  A new page is
    // opened when the current one lacks room or has 255 slots.
    uint32_t Add(std::string_view row);
    // Places a row on a page of its own, leaving the current page open for later rows.
    uint32_t AddOnFreshPage(std::string_view row);

    const std::vector<uint32_t>& pages() const { return pages_; }
    // Pages that still have room for another row, for the free-space usage maps.
    std::vector<uint32_t> PagesWithRoom() const;

  private:
    void OpenPage();
    uint32_t PlaceOn(uint32_t page, std::string_view row);

    PageStore* store_;
    uint32_t owner_;
    std::vector<uint32_t> pages_;
    uint32_t current_ = 0;
    bool has_current_ = false;
};

}  // namespace lintora::jet::writer

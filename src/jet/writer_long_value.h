#pragma once

// Memo (long value) storage: small values inside the row, larger ones on LVAL pages as one row
// or, beyond a page, as a chain of rows each pointing to the next.

#include <string>
#include <string_view>

#include "jet/writer_pages.h"

namespace lintora::jet::writer {

// The variable-column bytes of a value kept inside the row: header (kind 0x80) + data.
std::string InlineLongValue(std::string_view data);

// Stores one column's out-of-row values on LVAL pages of its own.
class LongValueStore {
  public:
    explicit LongValueStore(PageStore* store);

    // Writes data to LVAL pages and returns the 12-byte header the row keeps: kind 0x40 with
    // a pointer to one row when the data fits a page, else kind 0x00 with the chain's head.
    std::string Store(std::string_view data);

    const RowPacker& pages() const { return packer_; }

  private:
    RowPacker packer_;
};

}  // namespace lintora::jet::writer

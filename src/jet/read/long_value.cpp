/*
 * Returns the bytes of a Memo/OLE value from its field in the row. The field's header packs a
 * length and a kind. ViewLongValue gives a view of inline bytes or of one LVAL row, or gathers a
 * chain of LVAL pieces into the caller's string, and ReadLongValue copies that view into a string
 * of its own.
 */
#include "jet/read/long_value.h"

#include <algorithm>
#include <vector>

#include "jet/format/byte_io.h"
#include "jet/read/data_page.h"
#include "jet/format/jet_format.h"
#include "jet/read/page_file.h"

namespace lintora::jet {

Status ReadLongValue(const PageFile& file, std::span<const uint8_t> field, std::string* out) {
    std::span<const uint8_t> data;
    std::string scratch;
    Status s = ViewLongValue(file, field, &scratch, &data);
    if (!s.ok()) return s;
    // The view may point into the local scratch string, which ends with this call, so the bytes
    // are copied out.
    out->assign(reinterpret_cast<const char*>(data.data()), data.size());
    return Status::Ok();
}

Status ViewLongValue(const PageFile& file, std::span<const uint8_t> field, std::string* out,
                     std::span<const uint8_t>* data) {
    // Both outputs are emptied first, so any failure leaves an empty value.
    out->clear();
    *data = {};
    if (field.size() < kLongValueHeaderSize) {
        return Status::Corruption("long value header is cut short (" +
                                  std::to_string(field.size()) + " bytes)");
    }
    const uint32_t word = Get32(field.data());
    const uint32_t length = word & kLongValueLengthMask;
    // The kind is the top two bits of the header's high byte; the length is the masked rest of the
    // word.
    const uint8_t kind = static_cast<uint8_t>(word >> 24) & 0xC0;
    uint32_t pointer = Get32(field.data() + 4);

    if (kind == kLongValueInline) {
        *data = field.subspan(kLongValueHeaderSize);
        return Status::Ok();
    }
    if (length == 0) return Status::Ok();
    // A length larger than the whole file, for example over 409600 bytes in a 100-page file, is
    // rejected before any memory is reserved.
    if (length > size_t{file.page_count()} * kPageSize) {
        return Status::Corruption("long value claims " + std::to_string(length) +
                                  " bytes, more than the file holds");
    }
    if (kind == kLongValueSingle) {
        RowSlot row;
        Status s = LocateSlot(file, PointerPage(pointer), PointerSlot(pointer), &row);
        if (!s.ok()) return s;
        if (row.size() < length) {
            return file.Corrupt(PointerPage(pointer), "long value row " +
                                                          std::to_string(PointerSlot(pointer)) +
                                                          " is shorter than the value's length");
        }
        *data = std::span<const uint8_t>(row.data(), length);
        return Status::Ok();
    }
    if (kind != kLongValueChain) {
        return Status::Corruption("unknown long value kind " + std::to_string(kind));
    }
    out->reserve(length);
    // A loop would repeat earlier pieces until the length is reached, so remember them.
    std::vector<uint32_t> visited;
    while (pointer != 0 && out->size() < length) {
        if (std::find(visited.begin(), visited.end(), pointer) != visited.end()) {
            return file.Corrupt(PointerPage(pointer), "long value chain loops back to row " +
                                                          std::to_string(PointerSlot(pointer)));
        }
        visited.push_back(pointer);
        RowSlot row;
        Status s = LocateSlot(file, PointerPage(pointer), PointerSlot(pointer), &row);
        if (!s.ok()) return s;
        if (row.size() < 4) {
            return file.Corrupt(
                PointerPage(pointer),
                "long value piece " + std::to_string(PointerSlot(pointer)) + " is cut short");
        }
        // Each piece starts with the pointer to the next one, and only bytes still needed are
        // taken: for a 5000-byte value whose first piece holds 4000 bytes, 3996 are taken, then at
        // most 1004 from the next.
        const size_t take = std::min<size_t>(row.size() - 4, length - out->size());
        out->append(reinterpret_cast<const char*>(row.data()) + 4, take);
        pointer = Get32(row.data());
    }
    // A chain that reaches pointer 0 before the length is complete is reported as cut short.
    if (out->size() < length) {
        return Status::Corruption("long value chain ends after " + std::to_string(out->size()) +
                                  " of " + std::to_string(length) + " bytes");
    }
    *data = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(out->data()), out->size());
    return Status::Ok();
}

}  // namespace lintora::jet

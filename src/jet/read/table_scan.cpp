#include "jet/read/table_scan.h"

#include <set>

#include "jet/format/byte_io.h"
#include "jet/format/jet_format.h"
#include "jet/read/page_file.h"
#include "jet/read/table_def.h"
#include "jet/read/usage_map.h"
#include "jet/read/value_decoder.h"

namespace lintora::jet {

Status ForEachRow(const PageFile& file, const TableDef& def,
                  const std::function<Status(RowId, const RowSlot&)>& visit) {
    std::vector<uint32_t> pages;
    Status s = ReadOwnedPages(file, def.owned_pages_map, def.tdef_page, &pages);
    if (!s.ok()) return s;
    // A slot marked as a moved copy is reached through the home slot that points to it; one that
    // no home slot points to is a row that every other reader lists and we would silently drop.
    std::set<uint32_t> pointed_to, moved_copies;
    for (uint32_t page_no : pages) {
        const uint8_t* page = file.page(page_no);
        uint16_t count;
        s = SlotCount(file, page_no, page, &count);
        if (!s.ok()) return s;
        for (uint16_t slot = 0; slot < count; ++slot) {
            const uint16_t word = Get16(page + kDataSlotsOffset + size_t{slot} * kDataSlotSize);
            // Deleted rows and the moved copies (reached through their home slot) are skipped
            // before their bounds matter: a deleted slot may hold anything.
            if (word & kSlotDeleted) {
                if (!(word & kSlotOverflow)) moved_copies.insert((page_no << 8) | slot);
                continue;
            }
            RowSlot row;
            const RowId id{page_no, static_cast<uint8_t>(slot)};
            if (word & kSlotOverflow) {
                uint32_t data_page;
                uint8_t data_slot;
                s = ResolveRow(file, page_no, id.slot, &row, &data_page, &data_slot);
                pointed_to.insert((data_page << 8) | data_slot);
            } else {
                s = SlotOnPage(file, page_no, page, count, slot, &row);
            }
            if (!s.ok()) return s;
            s = visit(id, row);
            if (!s.ok()) return s;
        }
    }
    for (uint32_t copy : moved_copies) {
        if (pointed_to.count(copy)) continue;
        return file.Corrupt(copy >> 8, "row " + std::to_string(copy & 0xFF) + " of table \"" +
                                           def.name +
                                           "\" is marked as a moved row, but no row points to "
                                           "it (one bit of the file is damaged)");
    }
    return Status::Ok();
}

Status DecodeRow(const PageFile& file, const TableDef& def, RowId id, const RowSlot& slot,
                 RowScratch* scratch, Row* row, const std::vector<bool>* wanted) {
    row->id = id;
    auto where = [&] {
        return "row " + std::to_string(id.slot) + " of table \"" + def.name + "\": ";
    };
    Status s = CrackRow(slot.data(), slot.size(), def, &scratch->layout, &scratch->fields);
    if (!s.ok()) return file.Corrupt(id.page, where() + s.message());
    row->values.resize(def.columns.size());
    for (size_t i = 0; i < def.columns.size(); ++i) {
        if (wanted && !(*wanted)[i]) {
            row->values[i].SetNull(def.columns[i].type);
            continue;
        }
        s = DecodeField(file, def.columns[i], slot.data(), scratch->fields[i], &row->values[i]);
        if (!s.ok()) return file.Corrupt(id.page, where() + s.message());
    }
    return Status::Ok();
}

}  // namespace lintora::jet

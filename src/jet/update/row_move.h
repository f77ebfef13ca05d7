#pragma once

#include <cstdint>
#include <span>

#include "common/status.h"
#include "jet/database.h"

namespace lintora::jet {

class PageFile;
struct TableDef;

// Stores `row` (a row that grew and no longer fits its page) on another page of the table with
// room, or on a new page added to the table, and turns its home slot into a pointer to it.  The
// row's bytes now live at (data_page, data_slot): the home slot itself, or an earlier moved copy.
//
// Each step writes one page and flushes it, in an order that leaves a file with the old row or
// the new one if the program is stopped between any two of them: the new copy first (flagged as
// a moved copy, so scans skip it), then the usage maps for a new page, then the home slot's
// pointer, and last the earlier copy marked deleted.
Status MoveRow(PageFile& file, const TableDef& def, RowId home, uint32_t data_page,
               uint8_t data_slot, std::span<const uint8_t> row);

}  // namespace lintora::jet

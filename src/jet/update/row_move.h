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
// Two readers must each see the row once: ours skips slots flagged 0x8000 and follows 0x4000
// pointers; mdbtools skips slots flagged 0x4000 and lists every other one, moved copies (0x8000)
// included.  Each step writes one page and flushes it:
//   1. the new copy, flagged 0xC000 (both skip it);
//   2. an earlier copy (when the row had moved before) flagged 0xC000;
//   3. the home slot's pointer to the new copy (ours now reads the new row);
//   4. the new copy flagged 0x8000 (mdbtools now lists it there).
// A stop after any step leaves ours the old row or the new one, and mdbtools never two copies
// (nor a 0x8000 copy that nothing points to, which readers take for damage); after step 2 or 3
// mdbtools lists none until FinishInterruptedMoves has run (the next writer does).
// The row has to vanish for one of them at some point: the copies lie on different pages, and
// no single page write can hide one and show the other.
Status MoveRow(PageFile& file, const TableDef& def, RowId home, uint32_t data_page,
               uint8_t data_slot, std::span<const uint8_t> row);

// Completes the moves of the table that a killed writer left between its steps: a copy no home
// slot points to is hidden, a hidden copy a home slot points to is shown.  Under the writer lock.
Status FinishInterruptedMoves(PageFile& file, const TableDef& def);

}  // namespace lintora::jet

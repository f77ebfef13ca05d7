#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/status.h"
#include "jet/read/data_page.h"
#include "jet/database.h"
#include "jet/read/row_layout.h"

namespace lintora::jet {

class PageFile;
struct TableDef;

// Calls visit(home id, row bytes) for every live row of the table, in physical order.  Moved
// rows are reported at their home slot with the bytes of their new place.
Status ForEachRow(const PageFile& file, const TableDef& def,
                  const std::function<Status(RowId, const RowSlot&)>& visit);

// Scratch space reused from row to row.
struct RowScratch {
    RowLayout layout;
    std::vector<FieldExtent> fields;
};

// Decodes the columns of one row into row->values (sized to def.columns); errors name the
// page and the row.  With `wanted`, only the columns it marks are decoded, the others read as
// NULL.
Status DecodeRow(const PageFile& file, const TableDef& def, RowId id, const RowSlot& slot,
                 RowScratch* scratch, Row* row, const std::vector<bool>* wanted = nullptr);

}  // namespace lintora::jet

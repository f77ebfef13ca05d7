/*
 * Resolves a column name to its index and forwards to the index-based UpdateText; an unknown name
 * fails with InvalidArgument before any update is attempted.
 */
#include "common/status.h"
#include "jet/database.h"

namespace lintora::jet {

Status Table::UpdateText(RowId id, int column_index, std::string_view utf8) {
    (void)id;
    (void)column_index;
    (void)utf8;
    return Status::NotSupported("not yet");
}

Status Table::UpdateText(RowId id, std::string_view column, std::string_view utf8) {
    const int index = FindColumn(column);
    if (index < 0) return Status::InvalidArgument("no column \"" + std::string(column) + "\"");
    return UpdateText(id, index, utf8);
}

}  // namespace lintora::jet

/*
 * Replaces the value of one variable-length Text column in a stored row. UpdateTextIf checks the
 * column and the value, takes the writer lock, and finds the page that holds the row's bytes. When
 * a still_same callback is given, it lets the callback veto the update against the stored row. It
 * then edits a copy of that page: a stored value of the same length is patched in place. Otherwise
 * the row is rebuilt with RowWithValue and resized within the page, or handed to MoveRow when the
 * page lacks room.
 */
#include <cstring>
#include <vector>

#include "common/status.h"
#include "jet/read/data_page.h"
#include "jet/database.h"
#include "jet/format/jet_format.h"
#include "jet/read/page_file.h"
#include "jet/read/row_layout.h"
#include "jet/update/row_move.h"
#include "jet/update/row_rewrite.h"
#include "jet/read/table_def.h"
#include "jet/read/table_scan.h"
#include "jet/format/text_codec.h"

namespace lintora::jet {

namespace {

// The encodings a reader accepts for text, so that a same-length patch is found when the
// stored value uses the other form.
std::vector<std::string> Encodings(std::string_view utf8, bool compressible) {
    // The first entry is the form a new row would get, and it is used when the row must be
    // rebuilt; the other entries only serve the same-length match below.
    std::vector<std::string> forms;
    std::string preferred, plain, compressed;
    if (EncodeText(utf8, compressible, &preferred).ok()) forms.push_back(preferred);
    if (EncodeText(utf8, false, &plain).ok() && plain != preferred) forms.push_back(plain);
    if (EncodeTextCompressed(utf8, &compressed).ok() && compressed != preferred) {
        forms.push_back(compressed);
    }
    return forms;
}

}  // namespace

Status Table::UpdateText(RowId id, std::string_view column, std::string_view utf8) {
    const int index = FindColumn(column);
    if (index < 0) {
        return Status::InvalidArgument(file_->path() + ": table \"" + def_->name +
                                       "\" has no column \"" + std::string(column) + "\"");
    }
    return UpdateText(id, index, utf8);
}

Status Table::UpdateText(RowId id, int column_index, std::string_view utf8) {
    return UpdateTextIf(id, column_index, utf8, nullptr);
}

Status Table::UpdateTextIf(RowId id, int column_index, std::string_view utf8,
                           const std::function<Status(const Row&)>& still_same) {
    const std::string& path = file_->path();
    if (column_index < 0 || static_cast<size_t>(column_index) >= def_->columns.size()) {
        return Status::InvalidArgument(path + ": column index " + std::to_string(column_index) +
                                       " out of range");
    }
    const Column& col = def_->columns[column_index];
    const std::string what = path + ": table \"" + def_->name + "\", column \"" + col.name + "\": ";
    if (!file_->writable()) return Status::InvalidArgument(what + "database opened read-only");
    if (col.type != kTypeText || col.fixed()) {
        return Status::NotSupported(what + "only Text columns can be updated");
    }
    // Its key sits sorted in the index pages too; patching the row alone would leave that stale.
    if (col.indexed) return Status::NotSupported(what + "column is part of an index");
    const long units = Utf16Length(utf8);
    if (units < 0) return Status::InvalidArgument(what + "new value is not valid UTF-8");
    // col.size counts bytes at two per UTF-16 unit, so a size of 510 accepts up to 255 characters;
    // a size of 0 skips the check.
    if (col.size != 0 && units > col.size / 2) {
        return Status::InvalidArgument(what + "new value has " + std::to_string(units) +
                                       " characters, the column holds " +
                                       std::to_string(col.size / 2));
    }

    // One writer at a time, and it starts from what the file holds now, not from the copy read
    // at open.
    PageFile::UpdateLock lock(*file_);
    LINTORA_RETURN_IF_ERROR(lock.status());
    // After a reload, moves that a killed writer left half done are completed before this row is
    // resolved.
    if (lock.reloaded()) LINTORA_RETURN_IF_ERROR(FinishInterruptedMoves(*file_, *def_));
    Status s = file_->ReloadPage(id.page);
    if (!s.ok()) return s;
    RowSlot slot;
    uint32_t data_page;
    uint8_t data_slot;
    s = ResolveRow(*file_, id.page, id.slot, &slot, &data_page, &data_slot);
    if (!s.ok()) return s;
    // data_page differs when the home slot points to a moved copy. That page was not reloaded
    // before the first ResolveRow, so it is reloaded and the row is resolved again from its
    // current bytes.
    if (data_page != id.page) {
        s = file_->ReloadPage(data_page);
        if (s.ok()) s = ResolveRow(*file_, id.page, id.slot, &slot, &data_page, &data_slot);
        if (!s.ok()) return s;
    }

    // The callback sees the row as stored now, under the lock; any error it returns is passed back
    // before anything is written.
    if (still_same) {
        RowScratch scratch;
        Row stored;
        LINTORA_RETURN_IF_ERROR(DecodeRow(*file_, *def_, id, slot, &scratch, &stored));
        LINTORA_RETURN_IF_ERROR(still_same(stored));
    }

    RowLayout layout;
    std::vector<FieldExtent> fields;
    s = CrackRow(slot.data(), slot.size(), *def_, &layout, &fields);
    // A row that cannot be split into fields is reported as damage on its data page.
    if (!s.ok())
        return file_->Corrupt(data_page, "row " + std::to_string(data_slot) + ": " + s.message());
    const FieldExtent& field = fields[column_index];

    const std::vector<std::string> forms = Encodings(utf8, col.compressible);
    if (forms.empty()) return Status::InvalidArgument(what + "new value cannot be encoded");

    // Edits go to this stack copy; the page reaches the file only through WritePage.
    uint8_t page[kPageSize];
    std::memcpy(page, file_->page(data_page), kPageSize);
    uint8_t* value_at = page + slot.start + field.offset;

    // An absent value has no bytes to patch, so it always takes the rebuild path.
    if (field.present) {
        for (const std::string& form : forms) {
            if (form.size() != field.size) continue;
            // Only the first form with the stored length is tried; identical bytes mean the value
            // already stands, and nothing is written.
            if (std::memcmp(value_at, form.data(), form.size()) == 0) return Status::Ok();
            std::memcpy(value_at, form.data(), form.size());
            return file_->WritePage(data_page, page);
        }
    }

    // The row changes length: rebuild it inside its page, or move it when the page is full.
    if (col.var_index >= layout.var_count || col.number >= layout.column_count) {
        return Status::NotSupported(what +
                                    "row was written before this column existed and "
                                    "cannot grow in place");
    }
    const std::vector<uint8_t> rebuilt = RowWithValue(slot.data(), slot.size(), layout,
                                                      col.var_index, col.number, forms.front());
    bool no_room = false;
    s = ResizeRow(page, data_slot, slot.start, slot.end, rebuilt, slot.flags, &no_room);
    if (s.ok()) return file_->WritePage(data_page, page);
    // Only a lack of room leads to a move; a page whose slots are out of order is reported as it
    // is.
    if (no_room) s = MoveRow(*file_, *def_, id, data_page, data_slot, rebuilt);
    // NotSupported errors from either step get the table, column, page and row prefixed; other
    // errors pass through unchanged.
    if (s.IsNotSupported()) {
        return Status::NotSupported(what + "page " + std::to_string(data_page) + ", row " +
                                    std::to_string(data_slot) + ": " + s.message() +
                                    "; nothing was changed");
    }
    return s;
}

}  // namespace lintora::jet

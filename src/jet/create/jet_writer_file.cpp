#include "common/file_attributes.h"
#include "common/file_replace.h"
#include "jet/create/jet_writer.h"

namespace lintora::jet {

Status CreateDatabaseFile(const std::string& path, const TableSchema& schema,
                          const std::vector<WriterRow>& rows, ExistingFile existing,
                          const WriterOptions& options) {
    // Refuse before doing the work: a learner's existing bank is never replaced unasked.
    if (existing == ExistingFile::kRefuse && FileExists(path)) {
        return Status::InvalidArgument(path + ": a file of that name already exists");
    }
    std::string bytes;
    Status s = BuildDatabase(schema, rows, &bytes, options);
    if (s.IsInvalidArgument()) return Status::InvalidArgument(path + ": " + s.message());
    if (!s.ok()) return s;
    // Written beside the target and renamed into place: the name never shows a half file.
    return ReplaceFile(path, bytes);
}

}  // namespace lintora::jet

/*
 * Lets a complete export replace its file, and writes an incomplete one only where no file exists,
 * reporting it as an error in every case.
 */
#include "common/partial_export.h"

#include "common/file_attributes.h"
#include "common/file_replace.h"

namespace lintora {

Status WriteExport(const std::string& path, std::string_view bytes, int32_t skipped,
                   int32_t total) {
    if (skipped <= 0) return ReplaceFile(path, bytes);
    // With 3 of 50 words skipped this reads "3 of 50 words could not be read".
    const std::string missing = std::to_string(skipped) + " of " + std::to_string(total) +
                                " words could not be read";
    if (FileExists(path)) {
        return Status::IOError(path + ": " + missing + "; the existing file was left as it was");
    }
    LINTORA_RETURN_IF_ERROR(ReplaceFile(path, bytes));
    return Status::IOError(path + ": " + missing + " and are not in it");
}

}  // namespace lintora

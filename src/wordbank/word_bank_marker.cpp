/*
 * Writes a bank's marker byte by handing the path and value to jet::WriteMarkerByte.
 */
#include "wordbank/word_bank_file.h"

#include "jet/database.h"

namespace lintora::wordbank {

Status WriteMarker(const std::string& path, uint8_t value) {
    return jet::WriteMarkerByte(path, value);
}

}  // namespace lintora::wordbank

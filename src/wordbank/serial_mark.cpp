#include "wordbank/serial_mark.h"

#include "wordbank/word_bank_file.h"
#include "wordbank/word_set.h"

namespace lintora::wordbank {

Status SetNewWordFlagOfSerial(const std::string& path, int32_t serial, std::string_view flag) {
    WordSet set;
    LINTORA_RETURN_IF_ERROR(set.Open(RangeQuery(serial, serial), ConnectionString(path)));
    if (set.RecordCount() == 0) {
        return Status::NotFound(path + ": no word with serial " + std::to_string(serial));
    }
    for (int32_t i = 0; i < set.RecordCount(); ++i, set.MoveNext()) {
        LINTORA_RETURN_IF_ERROR(set.SetNewWordFlag(flag));
    }
    return Status::Ok();
}

}  // namespace lintora::wordbank

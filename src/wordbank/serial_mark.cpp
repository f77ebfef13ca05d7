#include "wordbank/serial_mark.h"

#include "wordbank/word_bank_file.h"
#include "wordbank/word_set.h"

namespace lintora::wordbank {

Status SetNewWordFlagOfSerial(const std::string& path, int32_t serial, std::string_view flag) {
    // A bank that another program replaced or rewrote between our reading it and our write is
    // read again: the serial is what the caller means, wherever its row now lies.
    constexpr int kAttempts = 3;
    Status s;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        WordSet set;
        LINTORA_RETURN_IF_ERROR(set.Open(RangeQuery(serial, serial), ConnectionString(path)));
        if (set.RecordCount() == 0) {
            return Status::NotFound(path + ": no word with serial " + std::to_string(serial));
        }
        s = Status::Ok();
        for (int32_t i = 0; i < set.RecordCount() && s.ok(); ++i, set.MoveNext()) {
            s = set.SetNewWordFlag(flag);
        }
        if (!s.IsStale()) return s;
    }
    return s;
}

}  // namespace lintora::wordbank

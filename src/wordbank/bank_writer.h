#pragma once

#include <string>
#include <vector>

#include "common/status.h"
#include "wordbank/word_table.h"

namespace lintora::wordbank {

// Builds a bank file in memory: table "devavozuz" with [序号] Long, [单词] Text(255),
// [音标] Text(255), [释义] Memo and [过滤] Text(255), one row per word in the given order, and
// the marker byte in the closed state, as banks are stored and handed on.
Status BuildBank(const std::vector<Word>& words, std::string* file_bytes);

// Writes a new bank file (through a temporary file renamed into place).  An existing file is
// kept and the call fails unless `replace` is set; it is replaced under its writer lock, so no
// mark made meanwhile by another program is lost in the old file unnoticed.
Status CreateBank(const std::string& path, const std::vector<Word>& words, bool replace = false);

}  // namespace lintora::wordbank

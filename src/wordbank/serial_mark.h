#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora::wordbank {

// Sets the new-word flag ("0" or "1") of the word with `serial` in the bank file at `path`,
// stored at once.  Serials are unique in banks we write; older banks may repeat one, so every
// match is marked.  NotFound when the bank holds no such word.
Status SetNewWordFlagOfSerial(const std::string& path, int32_t serial, std::string_view flag);

}  // namespace lintora::wordbank

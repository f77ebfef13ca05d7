#pragma once

#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora::wordbank {

// A text list's bytes as UTF-8, read in the encoding they were written in:
// - a UTF-8 byte-order mark makes it UTF-8, a UTF-16 one UTF-16 (a lone surrogate is an error
//   naming its line);
// - otherwise each line is read both as UTF-8 and as GBK (GB18030).  A line valid in one only
//   is in that one; a line valid in both is in the one whose reading has Chinese text after
//   the first field (the definitions; many short GBK texts are also valid UTF-8, "猫" reads as
//   "è"), and in neither when no reading has.  The file is in the encoding of its lines, or of
//   most of them: each line in the other encoding, and each line valid in neither, is named
//   (by its line number in the file) in one error.
// `name` is the file name for messages.
Status DecodeListText(std::string_view bytes, std::string_view name, std::string* text);

}  // namespace lintora::wordbank

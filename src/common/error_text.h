#pragma once

#include <string>

#include "common/status.h"

namespace lintora {

// What the common system errors mean, in the words the window shows learners: "磁盘空间不足" for
// a full disk, "没有权限" for a refused access, and so on.  Empty for an error number without a
// text of its own.
std::string ChineseSystemErrorText(int error);

// A failure as the window reports it: the Chinese text of its system error with the system's
// own message in brackets ("磁盘空间不足（/home/li/a.mp3: No space left on device）"), or the
// message alone when the error has no Chinese text.
std::string ErrorTextForLearner(const Status& status);

}  // namespace lintora

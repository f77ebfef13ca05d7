#pragma once

#include <string>

#include "common/status.h"

namespace lintora {

// What the common system errors mean, in the words the window shows learners: "磁盘空间不足" for
// a full disk, "没有权限" for a refused access, and so on.  Empty for an error number without a
// text of its own.
std::string ChineseSystemErrorText(int error);

// What a kind of failure means, in Chinese ("文件已损坏" for a corrupt file); empty for Ok.
std::string ChineseStatusText(const Status& status);

// A failure as the window reports it: in Chinese, the technical message in brackets after it.
// The Chinese text is that of its system error when it has one ("磁盘空间不足（/home/li/a.mp3:
// No space left on device）"), else that of its kind ("文件已损坏（page 0 is truncated）").  A
// message that is Chinese already stands alone.
std::string ErrorTextForLearner(const Status& status);

}  // namespace lintora

#include "common/error_text.h"

#include <cerrno>

namespace lintora {

std::string ChineseSystemErrorText(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "磁盘空间不足";
        case EACCES:
        case EPERM:
            return "没有权限";
        case EROFS:
            return "磁盘是只读的";
        case ENOENT:
            return "找不到文件或文件夹";
        case EISDIR:
            return "这是一个文件夹，不是文件";
        case ENOTDIR:
            return "路径中有一项不是文件夹";
        case ENAMETOOLONG:
            return "文件名太长";
        default:
            return std::string();
    }
}

std::string ErrorTextForLearner(const Status& status) {
    const std::string text = ChineseSystemErrorText(status.system_error());
    if (text.empty()) return status.message();
    if (status.message().empty()) return text;
    return text + "（" + status.message() + "）";
}

}  // namespace lintora

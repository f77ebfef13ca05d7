/*
 * Maps failures to Chinese texts for learners: known errno values first, then the Status code,
 * with the original message kept in full-width brackets after it.
 */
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

std::string ChineseStatusText(const Status& status) {
    switch (status.code()) {
        case Status::Code::kOk:
            return std::string();
        case Status::Code::kNotFound:
            return "找不到需要的文件或内容";
        case Status::Code::kCorruption:
            return "文件已损坏";
        case Status::Code::kNotSupported:
            return "不支持这种文件或格式";
        case Status::Code::kInvalidArgument:
            return "内容不符合要求";
        case Status::Code::kIOError:
            return "读写文件时出错";
        case Status::Code::kStale:
            return "文件已被另一个程序改变";
    }
    return "出错了";
}

namespace {

// Whether `text` begins with a CJK character (U+3000 to U+9FFF: punctuation, kana, ideographs),
// that is, was written for the learner already.
bool StartsInChinese(const std::string& text) {
    if (text.empty()) return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    // UTF-8 writes U+3000..U+9FFF in three bytes whose lead byte is E3..E9, so the first byte is
    // enough to decide.
    return lead >= 0xE3 && lead <= 0xE9;
}

}  // namespace

std::string ErrorTextForLearner(const Status& status) {
    std::string text = ChineseSystemErrorText(status.system_error());
    // A Chinese message stands alone only when the system error has no text of its own; with a
    // known errno it still goes in brackets.
    if (text.empty() && StartsInChinese(status.message())) return status.message();
    if (text.empty()) text = ChineseStatusText(status);
    // An empty message gives the bare Chinese text, which for Ok is empty as well.
    if (status.message().empty()) return text;
    return text + "（" + status.message() + "）";
}

}  // namespace lintora

#include "common/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "common/file_replace.h"

namespace lintora {

TEST(ErrorTextTest, CommonSystemErrorsReadInChineseWithTheSystemsTextAfter) {
    struct Case {
        int error;
        const char* chinese;
    } cases[] = {
        {ENOSPC, "磁盘空间不足"},
        {EACCES, "没有权限"},
        {EPERM, "没有权限"},
        {EROFS, "磁盘是只读的"},
        {ENOENT, "找不到文件或文件夹"},
        {EISDIR, "这是一个文件夹，不是文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const Status status =
            Status::FromSystemError(c.error, std::string("/x: ") + std::strerror(c.error));
        EXPECT_EQ(status.system_error(), c.error);
        EXPECT_EQ(ErrorTextForLearner(status),
                  std::string(c.chinese) + "（/x: " + std::strerror(c.error) + "）");
    }
}

// Without a system error number, or with an uncommon one, the kind of failure is said in Chinese
// and the message follows in brackets: the learner never gets English alone.
TEST(ErrorTextTest, OtherFailuresReadInChineseByTheirKind) {
    const struct {
        Status status;
        const char* text;
    } cases[] = {
        {Status::Corruption("page 0 is truncated (3000 of 4096 bytes)"),
         "文件已损坏（page 0 is truncated (3000 of 4096 bytes)）"},
        {Status::InvalidArgument("2 problems, nothing imported"),
         "内容不符合要求（2 problems, nothing imported）"},
        {Status::NotSupported("Jet 3 banks"), "不支持这种文件或格式（Jet 3 banks）"},
        {Status::NotFound("no table"), "找不到需要的文件或内容（no table）"},
        {Status::IOError("short read"), "读写文件时出错（short read）"},
        {Status::FromSystemError(EBADF, "bad"), "读写文件时出错（bad）"},
        {Status::Corruption(""), "文件已损坏"},
        {Status::Corruption("复习记录文件已损坏（a.sqlite）"), "复习记录文件已损坏（a.sqlite）"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorTextForLearner(c.status), c.text);
    }
}

// The platform layer's writers keep the error number for the message.
TEST(ErrorTextTest, WritersKeepTheSystemErrorNumber) {
    const Status into_folder = ReplaceFile("/", "x");
    EXPECT_FALSE(into_folder.ok());
    EXPECT_NE(into_folder.system_error(), 0);
    const Status missing_folder = ReplaceFile("/nonexistent-folder-for-test/a.txt", "x");
    EXPECT_EQ(missing_folder.system_error(), ENOENT);
    EXPECT_EQ(ErrorTextForLearner(missing_folder).rfind("找不到文件或文件夹（", 0), 0u);
}

}  // namespace lintora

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
    // Without a system error number, or with an uncommon one, the message stands alone.
    EXPECT_EQ(ErrorTextForLearner(Status::Corruption("a.wrd: page 7 is damaged")),
              "a.wrd: page 7 is damaged");
    EXPECT_EQ(ErrorTextForLearner(Status::FromSystemError(EBADF, "bad")), "bad");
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

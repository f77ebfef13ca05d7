/*
 * Checks that default and Ok statuses are ok, that each error factory sets the kind its Is method
 * reports, and that ToString shows the kind before the message.
 */
#include "common/status.h"

#include <gtest/gtest.h>

namespace lintora {

TEST(StatusTest, OkAndErrorsCarryKindAndMessage) {
    EXPECT_TRUE(Status().ok());
    EXPECT_EQ(Status::Ok().ToString(), "OK");
    const Status s = Status::Corruption("bank.wrd: page 7: slot 3 runs past the page end");
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.IsCorruption());
    EXPECT_EQ(s.ToString(), "Corruption: bank.wrd: page 7: slot 3 runs past the page end");
    EXPECT_TRUE(Status::NotSupported("x").IsNotSupported());
    EXPECT_TRUE(Status::IOError("x").IsIOError());
}

}  // namespace lintora

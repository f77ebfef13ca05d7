#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "common/calendar_time.h"
#include "wordbank/word_bank_file.h"
#include "wordbank/word_set.h"

namespace lintora::review::testing {

// A moment written as the review commands take it.
inline int64_t At(const char* iso) {
    int64_t t = 0;
    EXPECT_TRUE(ParseIsoTime(iso, &t).ok()) << iso;
    return t;
}

// Reviews count the learner's local days; the zone is pinned so that the cases read the same
// on every machine.
inline void PinTimeZoneToUtc() {
    setenv("TZ", "UTC", 1);
    tzset();
}

// The new-word flag of a word as the bank file holds it.
inline std::string StoredFlag(const std::string& bank, int32_t serial) {
    wordbank::WordSet set;
    EXPECT_TRUE(
        set.Open(wordbank::RangeQuery(serial, serial), wordbank::ConnectionString(bank)).ok());
    std::string flag;
    EXPECT_TRUE(set.Field(wordbank::kFieldFlag, &flag).ok());
    return flag;
}

// A scratch folder of the test's own, removed afterwards.
class ScratchFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PinTimeZoneToUtc();
        dir_ = std::filesystem::temp_directory_path() /
               ("lintora-review-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

}  // namespace lintora::review::testing

#pragma once

// Helpers shared by the Jet engine tests: fixture paths, scratch copies, running mdb-export.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lintora::jet::testing {

inline std::filesystem::path FixtureDir() {
    return std::filesystem::path(LINTORA_SHARED_DIR) / "fixtures" / "jet";
}

inline bool HaveFixtures() {
    return std::filesystem::exists(FixtureDir() / "SOURCES.md");
}

#define SKIP_WITHOUT_FIXTURES()                   \
    if (!::lintora::jet::testing::HaveFixtures()) \
    GTEST_SKIP() << "no shared fixtures at " << LINTORA_SHARED_DIR

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A private directory under the build tree, emptied for each test.
inline std::filesystem::path ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::path(LINTORA_BINARY_DIR) / "tests" / "jet_scratch" /
               (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Copies a fixture into the scratch dir (writable) and returns the copy's path.
inline std::string CopyFixture(const std::string& name) {
    auto to = ScratchDir() / name;
    std::filesystem::copy_file(FixtureDir() / name, to);
    std::filesystem::permissions(to, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    return to.string();
}

inline bool HaveMdbExport() {
    return std::system("mdb-export --version >/dev/null 2>&1") == 0;
}

// mdb-export of table, with the options the expected dumps were made with.
inline std::string MdbExport(const std::string& file, const std::string& table) {
    const std::string cmd =
        "LC_ALL=C.UTF-8 mdb-export -D '%Y-%m-%d' -T '%Y-%m-%d %H:%M:%S' "
        "-b hex '" +
        file + "' '" + table + "' 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Byte positions where a and b differ (and the length difference, as one extra position).
inline std::vector<size_t> DifferingBytes(const std::string& a, const std::string& b) {
    std::vector<size_t> diff;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) diff.push_back(i);
    }
    if (a.size() != b.size()) diff.push_back(std::min(a.size(), b.size()));
    return diff;
}

}  // namespace lintora::jet::testing

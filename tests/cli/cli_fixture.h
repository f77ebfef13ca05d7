#pragma once

// Runs the built lintora-cli as a learner would, in a scratch folder of its own per test.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lintora {

namespace fs = std::filesystem;

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lintora-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The tool fills the learner's word folder from the bundled banks: a folder of the
        // test's own, never the home of whoever runs the tests.
        setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(dir_);
    }

    // Runs the tool with `args` (shell words), `env` (NAME=VALUE ...) added to its environment.
    // `timeout`: a command that hangs fails its test instead of stopping the suite.
    CliResult Cli(const std::string& args, const std::string& env = "") {
        return Run("{ env " + env + " timeout 60 " + Quote(LINTORA_CLI) + " " + args + "; }");
    }

    // Any command line, through the shell.
    CliResult Run(const std::string& command) {
        const std::string out = (dir_ / "stdout").string(), err = (dir_ / "stderr").string();
        const std::string cmd =
            command + " >" + Quote(out) + " 2>" + Quote(err) + " </dev/null";
        CliResult r;
        const int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    fs::path dir_;
};

}  // namespace lintora

// The program `lintora` measured as the learner meets it, on the offscreen platform (or the one
// QT_QPA_PLATFORM names, e.g. xcb under Xvfb):
//   StartupToWindowShown   process start until the main window is shown (the program's own
//                          clock), with the process's peak memory as a counter;
//   OpenTenThousandWordBank a click on the node of a 10,000-word bank until its first word is
//                          shown (the program's own clock);
//   ExitWhilePlaying       the exit command given while a bank plays until the process has
//                          ended (the system's monotonic clock, read by the program at the
//                          request and here when the process is reaped).
// Each iteration runs the built program once; the bank is made with the bank writer.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "wordbank/bank_writer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace wordbank = lintora::wordbank;

struct RunResult {
    bool ok = false;
    std::string output;
    double peak_mb = 0;
    double ended_ms = 0;  // the monotonic clock when the process had ended
};

fs::path ProgramPath() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "lintora";
}

// A program folder with one 10,000-word bank, "bench/words10000".
const fs::path& BenchProgramDir() {
    static const fs::path dir = [] {
        fs::path root =
            fs::temp_directory_path() / ("lintora_window_bench_" + std::to_string(getpid()));
        fs::create_directories(root / "word" / "bench");
        fs::create_directories(root / "data");
        fs::create_directories(root / "run");
        std::vector<wordbank::Word> words;
        for (int i = 1; i <= 10000; ++i) {
            words.push_back({i, "word" + std::to_string(i), "5w\\:d",
                             "n. 单词 " + std::to_string(i), i % 7 ? "0" : "1"});
        }
        const auto status =
            wordbank::CreateBank((root / "word/bench/words10000.wrd").string(), words, true);
        if (!status.ok()) std::fprintf(stderr, "bench bank: %s\n", status.ToString().c_str());
        return root;
    }();
    return dir;
}

RunResult RunProgram(const std::vector<std::string>& options) {
    RunResult result;
    const fs::path dir = BenchProgramDir();
    std::vector<std::string> args = {ProgramPath().string(), "--program-dir", dir.string()};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The caller's platform when it names one (xcb under Xvfb), offscreen otherwise.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::vector<std::string> env_strings = {
        std::string("QT_QPA_PLATFORM=") + (platform && *platform ? platform : "offscreen"),
        "XDG_DATA_HOME=" + (dir / "data").string(), "XDG_RUNTIME_DIR=" + (dir / "run").string()};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("QT_QPA_PLATFORM=", 0) && entry.rfind("XDG_DATA_HOME=", 0) &&
            entry.rfind("XDG_RUNTIME_DIR=", 0)) {
            env_strings.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (auto& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return result;
    }
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, n);
    close(out[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    result.ended_ms = now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.peak_mb = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
    return result;
}

// The number after `key` in the program's output, or a negative value.
double Figure(const std::string& output, const std::string& key) {
    const size_t at = output.find(key + " ");
    return at == std::string::npos ? -1 : std::atof(output.c_str() + at + key.size() + 1);
}

void Measure(benchmark::State& state, const std::vector<std::string>& options,
             const std::string& key, bool until_ended = false) {
    if (!fs::exists(ProgramPath())) {
        state.SkipWithError("lintora is not built");
        return;
    }
    double peak_mb = 0;
    for (auto _ : state) {
        const RunResult run = RunProgram(options);
        double ms = Figure(run.output, key);
        if (until_ended && ms >= 0) ms = run.ended_ms - ms;
        if (!run.ok || ms < 0) {
            state.SkipWithError(("lintora failed: " + run.output).c_str());
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        peak_mb = std::max(peak_mb, run.peak_mb);
    }
    state.counters["peak_MB"] = peak_mb;
}

void StartupToWindowShown(benchmark::State& state) {
    Measure(state, {"--startup-time"}, "startup_ms");
}
BENCHMARK(StartupToWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void OpenTenThousandWordBank(benchmark::State& state) {
    Measure(state, {"--bench-open", "bench/words10000"}, "open_ms");
}
BENCHMARK(OpenTenThousandWordBank)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Run with a sound server (PULSE_SERVER or the session's) to measure what a learner waits for;
// without one the speech has nothing to let go of.
void ExitWhilePlaying(benchmark::State& state) {
    Measure(state, {"--play", "bench/words10000", "--quit-after", "2"}, "exit_requested_at_ms",
            true);
}
BENCHMARK(ExitWhilePlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(BenchProgramDir(), ignored);
    return 0;
}

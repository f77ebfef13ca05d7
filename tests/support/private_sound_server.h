#pragma once

// A real PulseAudio server of the test's own and a recording of what it plays.  The server runs
// in a private runtime folder with a null sink as its only output, so nothing is heard and no
// desktop session is needed; this process reaches it through PULSE_SERVER while it runs.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace lintora::testing {

using SteadyTime = std::chrono::steady_clock::time_point;

inline constexpr char kTestSinkName[] = "lintora_test";

// Starts `argv` with stdout to `stdout_fd` (or /dev/null) and stderr to `log_path`; returns the
// child's pid, or -1.
inline pid_t SpawnProcess(const std::vector<std::string>& argv, int stdout_fd,
                          const std::string& log_path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (stdout_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdout_fd, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

inline void EndProcess(pid_t& pid, int signal_number) {
    if (pid <= 0) return;
    kill(pid, signal_number);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

class PrivateSoundServer {
  public:
    PrivateSoundServer() {
        char pattern[] = "/tmp/lintora-pulse-XXXXXX";
        if (mkdtemp(pattern) != nullptr) dir_ = pattern;
        if (const char* old = std::getenv("PULSE_SERVER")) old_server_ = old;
    }
    ~PrivateSoundServer() {
        Kill();
        if (old_server_) {
            setenv("PULSE_SERVER", old_server_->c_str(), 1);
        } else {
            unsetenv("PULSE_SERVER");
        }
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // Starts the server (again) and waits until it answers; false when it cannot start here.
    // Without `output` the server has no sink at all, like a machine without a sound device.
    bool Start(bool output = true) {
        if (dir_.empty()) return false;
        Kill();
        // The server keeps its state and runtime files in the private folder.
        const std::string runtime = dir_ + "/runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::create_directories(dir_ + "/home");
        setenv("PULSE_SERVER", ("unix:" + socket_path()).c_str(), 1);
        std::vector<std::string> argv = {
            "env",
            "HOME=" + dir_ + "/home",
            "XDG_RUNTIME_DIR=" + runtime,
            "PULSE_RUNTIME_PATH=" + runtime,
            "PULSE_STATE_PATH=" + dir_ + "/home",
            // Started as root as well (CI): the server only warns, a user instance still runs.
            "pulseaudio",
            "-n",
            "--daemonize=no",
            "--system=false",
            "--use-pid-file=no",
            "--exit-idle-time=-1",
            "--disallow-module-loading=false",
            "--log-target=stderr",
            "-L",
            "module-native-protocol-unix auth-anonymous=1 socket=" + socket_path(),
        };
        if (output) {
            // No rewinds: what the monitor records then lies on the real time line.
            argv.push_back("-L");
            argv.push_back(std::string("module-null-sink sink_name=") + kTestSinkName +
                           " norewinds=1");
        }
        pid_ = SpawnProcess(argv, -1, dir_ + "/server.log");
        if (pid_ < 0) return false;
        for (int i = 0; i < 250; ++i) {
            if (Answers()) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Kill();
        return false;
    }

    // Ends the server abruptly, as a crash would.
    void Kill() { EndProcess(pid_, SIGKILL); }

    bool running() const { return pid_ > 0; }
    std::string socket_path() const { return dir_ + "/native"; }
    std::string server_address() const { return "unix:" + socket_path(); }
    std::string log_path() const { return dir_ + "/server.log"; }
    const std::string& dir() const { return dir_; }

  private:
    bool Answers() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0) return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = socket_path();
        if (path.size() >= sizeof address.sun_path) {
            close(fd);
            return false;
        }
        path.copy(address.sun_path, path.size());
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return ok;
    }

    std::string dir_;
    std::optional<std::string> old_server_;
    pid_t pid_ = -1;
};

// Records the null sink's monitor with parec (mono 16-bit), noting when the samples arrive, so
// that a sample's moment on this process's steady clock is known within a few milliseconds.
class MonitorRecording {
  public:
    static constexpr int kRate = 22050;

    explicit MonitorRecording(const PrivateSoundServer& server) : server_(server) {}
    ~MonitorRecording() { Stop(); }
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Starts recording and waits until the first samples arrive; false when it cannot.
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::vector<std::string> argv = {
            "parec",           "--server=" + server_.server_address(),
            std::string("--device=") + kTestSinkName + ".monitor",
            "--raw",           "--format=s16le",
            "--rate=" + std::to_string(kRate),
            "--channels=1",    "--latency-msec=5"};
        pid_ = SpawnProcess(argv, fds[1], server_.dir() + "/parec.log");
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return false;
        }
        read_fd_ = fds[0];
        reader_ = std::thread([this] { ReadLoop(); });
        for (int i = 0; i < 250; ++i) {
            if (frames() > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void Stop() {
        EndProcess(pid_, SIGTERM);
        if (reader_.joinable()) reader_.join();
        if (read_fd_ >= 0) close(read_fd_);
        read_fd_ = -1;
    }

    size_t frames() const {
        std::lock_guard lock(mutex_);
        return samples_.size();
    }

    // The moment frame `frame` was played: the earliest any sample could have been, given when
    // each read brought its samples in.
    SteadyTime TimeOf(size_t frame) const {
        std::lock_guard lock(mutex_);
        return origin_ + std::chrono::microseconds(static_cast<int64_t>(frame) * 1'000'000 / kRate);
    }

    // When frame `frame` reached this process: later than it was played by the recorder's own
    // latency, so an upper bound of that moment.
    SteadyTime ArrivalOf(size_t frame) const {
        std::lock_guard lock(mutex_);
        for (const auto& [end, arrived] : arrivals_) {
            if (end > frame) return arrived;
        }
        return SteadyTime::max();
    }

    // Onsets of sound: frames whose level exceeds `level` after at least `gap_ms` below it.
    std::vector<size_t> OnsetFrames(int level = 300, int gap_ms = 120, size_t from = 0) const {
        std::lock_guard lock(mutex_);
        std::vector<size_t> onsets;
        const size_t gap = static_cast<size_t>(gap_ms) * kRate / 1000;
        std::optional<size_t> last;
        for (size_t i = from; i < samples_.size(); ++i) {
            if (std::abs(static_cast<int>(samples_[i])) <= level) continue;
            if (!last || i - *last > gap) onsets.push_back(i);
            last = i;
        }
        return onsets;
    }

    // Milliseconds from the first to the last frame above `level`, from frame `from` on.
    double LoudMs(size_t from, int level = 300) const {
        std::lock_guard lock(mutex_);
        std::optional<size_t> first, last;
        for (size_t i = from; i < samples_.size(); ++i) {
            if (std::abs(static_cast<int>(samples_[i])) <= level) continue;
            if (!first) first = i;
            last = i;
        }
        return first ? static_cast<double>(*last - *first) * 1000.0 / kRate : 0.0;
    }

    std::vector<SteadyTime> Onsets(int level = 300, int gap_ms = 120) const {
        std::vector<SteadyTime> times;
        for (size_t frame : OnsetFrames(level, gap_ms)) times.push_back(TimeOf(frame));
        return times;
    }

  private:
    void ReadLoop() {
        std::vector<char> buffer(4096);
        std::string carry;
        for (;;) {
            const ssize_t n = read(read_fd_, buffer.data(), buffer.size());
            if (n <= 0) return;
            const SteadyTime arrived = std::chrono::steady_clock::now();
            carry.append(buffer.data(), static_cast<size_t>(n));
            std::lock_guard lock(mutex_);
            for (size_t i = 0; i + 1 < carry.size(); i += 2) {
                samples_.push_back(static_cast<int16_t>(
                    static_cast<uint16_t>(static_cast<unsigned char>(carry[i])) |
                    static_cast<uint16_t>(static_cast<unsigned char>(carry[i + 1])) << 8));
            }
            carry.erase(0, carry.size() & ~size_t{1});
            const SteadyTime origin =
                arrived - std::chrono::microseconds(static_cast<int64_t>(samples_.size()) *
                                                    1'000'000 / kRate);
            if (!have_origin_ || origin < origin_) origin_ = origin;
            arrivals_.emplace_back(samples_.size(), arrived);
            have_origin_ = true;
        }
    }

    const PrivateSoundServer& server_;
    pid_t pid_ = -1;
    int read_fd_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<int16_t> samples_;
    std::vector<std::pair<size_t, SteadyTime>> arrivals_;  // frames read so far, and when
    SteadyTime origin_{};
    bool have_origin_ = false;
};

}  // namespace lintora::testing

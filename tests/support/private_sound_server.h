#pragma once

// A real sound server of the test's own and an honest recording of what it plays.
//
// The server runs in a private runtime folder with a null sink as its only output, so nothing is
// heard and no desktop session is needed; this process reaches it through PULSE_SERVER while it
// runs.  Three kinds, as learners' desktops have them: PulseAudio, PulseAudio that suspends an
// idle sink, and PipeWire serving the PulseAudio protocol (pipewire-pulse with wireplumber).
//
// The recording is made as a learner's desktop would be: the recorder at its default latency,
// so that it does not hold the sink at a short latency and hide a program's own delays.  Its
// samples are placed on this process's clock by reference beeps played just before (on a
// stream that ends at once); a beep one second later and two closing ones check that the
// recording's sample count keeps time.  (The first beep of a stream only starts the stream: on
// PipeWire the latency reported that early is some 40 ms off.)
//
// On PipeWire the test server holds the graph's quantum (see StartPipeWire): its null sink's
// time line otherwise loses some 37 ms at every stream's start or stop.

#include <fcntl.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

enum class SoundServerKind { kPulse, kPulseSuspendOnIdle, kPipeWire };

inline const char* SoundServerName(SoundServerKind kind) {
    switch (kind) {
        case SoundServerKind::kPulse:
            return "PulseAudio";
        case SoundServerKind::kPulseSuspendOnIdle:
            return "PulseAudio with module-suspend-on-idle";
        case SoundServerKind::kPipeWire:
            return "PipeWire";
    }
    return "?";
}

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

inline bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

class PrivateSoundServer {
  public:
    explicit PrivateSoundServer(SoundServerKind kind = SoundServerKind::kPulse) : kind_(kind) {
        char pattern[] = "/tmp/lintora-sound-XXXXXX";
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
        std::filesystem::create_directories(runtime());
        std::filesystem::create_directories(dir_ + "/home");
        setenv("PULSE_SERVER", server_address().c_str(), 1);
        const bool started = kind_ == SoundServerKind::kPipeWire ? StartPipeWire(output)
                                                                 : StartPulse(output);
        if (!started) Kill();
        return started;
    }

    // Ends the server abruptly, as a crash would.
    void Kill() {
        for (auto it = pids_.rbegin(); it != pids_.rend(); ++it) EndProcess(*it, SIGKILL);
        pids_.clear();
    }

    SoundServerKind kind() const { return kind_; }
    bool running() const { return !pids_.empty(); }
    std::string socket_path() const {
        // pipewire-pulse listens in PULSE_RUNTIME_PATH.
        return kind_ == SoundServerKind::kPipeWire ? runtime() + "/native" : dir_ + "/native";
    }
    std::string server_address() const { return "unix:" + socket_path(); }
    std::string log_path() const { return dir_ + "/server.log"; }
    const std::string& dir() const { return dir_; }

    // Runs pactl against this server; true when it succeeds.
    bool Pactl(const std::string& args) const {
        const std::string command = "pactl --server=" + server_address() + " " + args +
                                    " >>" + log_path() + " 2>&1";
        return std::system(command.c_str()) == 0;
    }

  private:
    std::string runtime() const { return dir_ + "/runtime"; }

    std::vector<std::string> Environment() const {
        return {"env",
                "HOME=" + dir_ + "/home",
                "XDG_RUNTIME_DIR=" + runtime(),
                "PULSE_RUNTIME_PATH=" + runtime(),
                "PULSE_STATE_PATH=" + dir_ + "/home",
                "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir_ + "/bus",
                "XDG_CONFIG_HOME=" + dir_ + "/home/.config",
                "XDG_STATE_HOME=" + dir_ + "/home/.state"};
    }

    bool Spawn(std::vector<std::string> command) {
        std::vector<std::string> argv = Environment();
        argv.insert(argv.end(), command.begin(), command.end());
        const pid_t pid = SpawnProcess(argv, -1, log_path());
        if (pid < 0) return false;
        pids_.push_back(pid);
        return true;
    }

    bool StartPulse(bool output) {
        if (!OnPath("pulseaudio")) return false;
        std::vector<std::string> argv = {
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
            // No rewinds: what the monitor records then lies on the real time line (a sink that
            // rewinds leaves the monitor what it had already rendered as well).
            argv.push_back("-L");
            argv.push_back(std::string("module-null-sink sink_name=") + kTestSinkName +
                           " norewinds=1");
        }
        if (kind_ == SoundServerKind::kPulseSuspendOnIdle) {
            argv.push_back("-L");
            argv.push_back("module-suspend-on-idle timeout=1");
        }
        return Spawn(argv) && WaitUntilAnswering();
    }

    bool StartPipeWire(bool output) {
        for (const char* program :
             {"pipewire", "pipewire-pulse", "wireplumber", "dbus-daemon", "pw-metadata"}) {
            if (!OnPath(program)) return false;
        }
        if (!Spawn({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + dir_ + "/bus"})) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!Spawn({"pipewire"})) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!Spawn({"wireplumber"}) || !Spawn({"pipewire-pulse"})) return false;
        if (!WaitUntilAnswering()) return false;
        if (!output) return true;
        if (!Pactl(std::string("load-module module-null-sink sink_name=") + kTestSinkName) ||
            !Pactl(std::string("set-default-sink ") + kTestSinkName)) {
            return false;
        }
        // Whenever a stream's start or stop changes the graph's quantum, the null sink's timer
        // drops some 37 ms from its time line (a sound card's clock does not), and reference
        // beeps before and after disagree by that much per stream.  Held at PipeWire's default
        // quantum (21 ms), the recording keeps time; a word may then wait a little longer than
        // on a desktop where a stream's short latency lowers the quantum, not less.
        if (!RunIn({"pw-metadata", "-n", "settings", "0", "clock.force-quantum", "1024"})) {
            return false;
        }
        // The session manager links new streams to the default sink once it has seen it.
        for (int i = 0; i < 200; ++i) {
            if (Pactl(std::string("list short sinks | grep -q ") + kTestSinkName)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }

    // Runs `command` in the server's environment to its end; true when it succeeds.
    bool RunIn(std::vector<std::string> command) const {
        std::vector<std::string> argv = Environment();
        argv.insert(argv.end(), command.begin(), command.end());
        pid_t pid = SpawnProcess(argv, -1, log_path());
        if (pid < 0) return false;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    bool WaitUntilAnswering() {
        for (int i = 0; i < 500; ++i) {
            if (Answers() && Pactl("info")) return true;
            for (pid_t pid : pids_) {
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid) return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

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

    SoundServerKind kind_;
    std::string dir_;
    std::optional<std::string> old_server_;
    std::vector<pid_t> pids_;
};

// Plays reference beeps on a stream of its own: the moment each is heard is known within a few
// milliseconds, because the stream first plays silence long enough for anything an idle sink
// rendered ahead to have been played out, and its own latency is short.
class ReferenceBeeps {
  public:
    static constexpr int kRate = 22050;
    static constexpr double kBeepHz = 2000.0;
    static constexpr int kBeepMs = 30;

    // Plays the beeps `spacing` apart, after `lead_in` of silence; returns when each was heard,
    // or nothing when no stream could be opened.  `trail` of silence follows the last one.
    static std::vector<SteadyTime> Play(const std::string& server, int count,
                                        std::chrono::milliseconds spacing,
                                        std::chrono::milliseconds lead_in,
                                        std::chrono::milliseconds trail) {
        const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 1};
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(10'000, &format));
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(-1);
        int error = 0;
        pa_simple* stream = pa_simple_new(server.empty() ? nullptr : server.c_str(), "reference", PA_STREAM_PLAYBACK, nullptr,
                                          "reference beep", &format, nullptr, &attr, &error);
        if (stream == nullptr) return {};
        std::vector<SteadyTime> heard;
        std::vector<int16_t> beep(kRate * kBeepMs / 1000);
        for (size_t i = 0; i < beep.size(); ++i) {
            beep[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * kBeepHz * i / kRate));
        }
        for (int k = 0; k < count; ++k) {
            Silence(stream, k == 0 ? lead_in : spacing - std::chrono::milliseconds(kBeepMs));
            // What the stream still holds is heard before the beep.
            const pa_usec_t latency = pa_simple_get_latency(stream, &error);
            heard.push_back(std::chrono::steady_clock::now() + std::chrono::microseconds(latency));
            pa_simple_write(stream, beep.data(), beep.size() * sizeof(int16_t), &error);
        }
        Silence(stream, trail);
        pa_simple_drain(stream, &error);
        pa_simple_free(stream);
        return heard;
    }

    // Whether the 10 ms of `samples` from `from` on are the beep (nearly all their energy at
    // its pitch).
    static bool IsBeep(const std::vector<int16_t>& samples, size_t from) {
        const size_t n = kRate / 100;
        if (from + n > samples.size()) return false;
        double total = 0, re = 0, im = 0;
        for (size_t i = 0; i < n; ++i) {
            const double x = samples[from + i];
            total += x * x;
            re += x * std::cos(2 * M_PI * kBeepHz * i / kRate);
            im += x * std::sin(2 * M_PI * kBeepHz * i / kRate);
        }
        if (total < 1e3 * n) return false;
        return 2.0 * (re * re + im * im) / n / total > 0.8;
    }

  private:
    static void Silence(pa_simple* stream, std::chrono::milliseconds length) {
        if (length.count() <= 0) return;
        std::vector<int16_t> quiet(static_cast<size_t>(kRate * length.count() / 1000), 0);
        int error = 0;
        pa_simple_write(stream, quiet.data(), quiet.size() * sizeof(int16_t), &error);
    }
};

// Records the null sink's monitor with parec at its default latency (mono 16-bit) and places
// every sample on this process's steady clock through reference beeps (see the top).  Start
// before the program speaks; Finish after it has, then read the onsets.
class MonitorRecording {
  public:
    static constexpr int kRate = ReferenceBeeps::kRate;
    // How far the closing beep may lie from where the recording's clock puts it.
    static constexpr double kClockToleranceMs = 20.0;

    explicit MonitorRecording(const PrivateSoundServer& server) : server_(server) {}
    ~MonitorRecording() { StopRecorder(); }
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Starts recording and plays the opening beeps; returns when they have been heard (about
    // five seconds), false when it cannot record.
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::vector<std::string> argv = {
            "parec",        "--server=" + server_.server_address(),
            std::string("--device=") + kTestSinkName + ".monitor",
            "--raw",        "--format=s16le",
            "--rate=" + std::to_string(kRate),
            "--channels=1"};
        pid_ = SpawnProcess(argv, fds[1], server_.dir() + "/parec.log");
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return false;
        }
        read_fd_ = fds[0];
        reader_ = std::thread([this] { ReadLoop(); });
        opening_ = ReferenceBeeps::Play(server_.server_address(), 3, std::chrono::seconds(1),
                                        std::chrono::milliseconds(2500),
                                        std::chrono::milliseconds(200));
        return opening_.size() == 3;
    }

    // Plays the closing beeps (keeping the sink busy until the recorder has handed over every
    // sample), stops the recorder and finds the beeps.  False when they are not within
    // `tolerance_ms` of where they belong; `why` then says what is wrong.
    bool Finish(std::string* why, double tolerance_ms = kClockToleranceMs) {
        closing_ = ReferenceBeeps::Play(server_.server_address(), 2, std::chrono::seconds(1),
                                        std::chrono::milliseconds(2500),
                                        std::chrono::milliseconds(2500));
        StopRecorder();
        std::lock_guard lock(mutex_);
        beeps_.clear();
        for (size_t i = 0; i + kRate / 100 <= samples_.size(); i += kRate / 200) {
            if (!ReferenceBeeps::IsBeep(samples_, i)) continue;
            if (beeps_.empty() || i > beeps_.back() + kRate / 5) beeps_.push_back(i);
        }
        if (closing_.size() != 2 || beeps_.size() != 5) {
            *why = "expected 5 reference beeps, heard " + std::to_string(beeps_.size());
            return false;
        }
        for (size_t k : {size_t{2}, size_t{4}}) {
            const SteadyTime expected = k == 2 ? opening_[2] : closing_[1];
            const double off = Ms(TimeOfLocked(beeps_[k]) - expected);
            if (std::abs(off) > tolerance_ms) {
                *why = "reference beep " + std::to_string(k + 1) + " lies " + std::to_string(off) +
                       " ms from where the recording's sample count puts it";
                return false;
            }
        }
        return true;
    }

    // The moment frame `frame` was heard.
    SteadyTime TimeOf(size_t frame) const {
        std::lock_guard lock(mutex_);
        return TimeOfLocked(frame);
    }

    // When sound starts: frames louder than `level` after at least `gap_ms` below it, between
    // `from` and `to`, the reference beeps left out.
    std::vector<SteadyTime> Onsets(int level = 300, int gap_ms = 120,
                                   SteadyTime from = SteadyTime::min(),
                                   SteadyTime to = SteadyTime::max()) const {
        std::vector<SteadyTime> times;
        for (const auto& [begin, end] : Sounds(level, gap_ms)) {
            const SteadyTime at = TimeOf(begin);
            if (at >= from && at <= to) times.push_back(at);
        }
        return times;
    }

    // Milliseconds from the first to the last frame louder than `level` between `from` and
    // `to`, the reference beeps left out.
    double LoudMs(SteadyTime from, SteadyTime to, int level = 300) const {
        std::optional<SteadyTime> first, last;
        for (const auto& [begin, end] : Sounds(level, 1)) {
            const SteadyTime b = TimeOf(begin), e = TimeOf(end);
            if (b < from || b > to) continue;
            if (!first) first = b;
            last = e;
        }
        return first ? Ms(*last - *first) : 0.0;
    }

    // Each sound as [first loud frame, last loud frame], the reference beeps left out.
    std::vector<std::pair<size_t, size_t>> Sounds(int level, int gap_ms) const {
        std::lock_guard lock(mutex_);
        std::vector<std::pair<size_t, size_t>> sounds;
        const size_t gap = static_cast<size_t>(gap_ms) * kRate / 1000;
        for (size_t i = 0; i < samples_.size(); ++i) {
            if (std::abs(static_cast<int>(samples_[i])) <= level || InBeep(i)) continue;
            if (sounds.empty() || i - sounds.back().second > gap) {
                sounds.emplace_back(i, i);
            } else {
                sounds.back().second = i;
            }
        }
        return sounds;
    }

    static double Ms(std::chrono::steady_clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    }

  private:
    SteadyTime TimeOfLocked(size_t frame) const {
        if (beeps_.size() < 2 || opening_.size() < 2) return SteadyTime::min();
        const int64_t offset = static_cast<int64_t>(frame) - static_cast<int64_t>(beeps_[1]);
        return opening_[1] + std::chrono::microseconds(offset * 1'000'000 / kRate);
    }

    bool InBeep(size_t frame) const {
        for (size_t beep : beeps_) {
            if (frame + kRate / 100 >= beep && frame < beep + kRate * (ReferenceBeeps::kBeepMs + 20) / 1000) {
                return true;
            }
        }
        return false;
    }

    void StopRecorder() {
        EndProcess(pid_, SIGTERM);
        if (reader_.joinable()) reader_.join();
        if (read_fd_ >= 0) close(read_fd_);
        read_fd_ = -1;
    }

    void ReadLoop() {
        std::vector<char> buffer(4096);
        std::string carry;
        for (;;) {
            const ssize_t n = read(read_fd_, buffer.data(), buffer.size());
            if (n <= 0) return;
            carry.append(buffer.data(), static_cast<size_t>(n));
            std::lock_guard lock(mutex_);
            for (size_t i = 0; i + 1 < carry.size(); i += 2) {
                samples_.push_back(static_cast<int16_t>(
                    static_cast<uint16_t>(static_cast<unsigned char>(carry[i])) |
                    static_cast<uint16_t>(static_cast<unsigned char>(carry[i + 1])) << 8));
            }
            carry.erase(0, carry.size() & ~size_t{1});
        }
    }

    const PrivateSoundServer& server_;
    pid_t pid_ = -1;
    int read_fd_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<int16_t> samples_;
    std::vector<SteadyTime> opening_, closing_;  // when the reference beeps were heard
    std::vector<size_t> beeps_;                  // their first frames in the recording
};

}  // namespace lintora::testing

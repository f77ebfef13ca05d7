#include "common/word_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace lintora {
namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Kept beside the word folder rather than in it, so the bank tree never lists it.
fs::path CopiedListPath(const fs::path& word_dir) {
    return word_dir.parent_path() / "bundled-banks-copied.txt";
}

std::set<std::string> ReadCopiedList(const fs::path& list) {
    std::set<std::string> entries;
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) entries.insert(line);
    }
    return entries;
}

// Entries of the bundled folder, relative, folders ending with '/': the folders directly below
// it and the banks in them (the only ones the bank tree lists).
std::vector<std::string> BundledEntries(const fs::path& bundled_dir) {
    std::vector<std::string> entries;
    std::error_code ec;
    for (const auto& folder : fs::directory_iterator(bundled_dir, ec)) {
        if (!folder.is_directory(ec)) continue;
        const std::string name = folder.path().filename().string();
        entries.push_back(name + "/");
        for (const auto& file : fs::directory_iterator(folder.path(), ec)) {
            if (file.is_regular_file(ec)) entries.push_back(name + "/" + file.path().filename().string());
        }
    }
    return entries;
}

// A name beside `to` that no other copy uses, this process's or another start's at the same
// time: hidden (the bank tree skips it) and tagged with the program, the process id and a count.
fs::path TemporaryBeside(const fs::path& to) {
    static std::atomic<unsigned> count{0};
    return to.parent_path() / ("." + to.filename().string() + ".lintora-tmp-" +
                               std::to_string(::getpid()) + "-" + std::to_string(++count));
}

// Copies one bank under a temporary name first, so that an interrupted copy never leaves a
// half bank under the real name, then gives it its name only where no bank is yet: a bank the
// learner has, or one another start has just copied, is never replaced.
Status CopyBank(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(to, ec)) return Status::Ok();
    fs::create_directories(to.parent_path(), ec);
    const fs::path part = TemporaryBeside(to);
    fs::copy_file(from, part, ec);
    if (!ec) {
        // A second name cannot replace a file, as a rename would.
        fs::create_hard_link(part, to, ec);
        if (ec == std::errc::file_exists) {
            ec.clear();  // another start was quicker; its copy is complete
        } else if (ec && !fs::exists(to)) {
            ec.clear();  // a file system without hard links
            fs::rename(part, to, ec);
        }
    }
    std::error_code ignored;
    fs::remove(part, ignored);
    if (ec) return Status::IOError(to.string() + ": cannot copy the bank: " + ec.message());
    return Status::Ok();
}

// Adds `lines` to the list of copied entries in one write, so that two starts at once never
// mix their lines; `fresh` starts the list anew.
Status RecordCopied(const fs::path& list, const std::string& lines, bool fresh) {
    auto failed = [&](int error) {
        return Status::IOError(list.string() + ": cannot record the copied banks: " +
                               std::strerror(error));
    };
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (fresh ? O_TRUNC : O_APPEND);
    const int fd = ::open(list.c_str(), flags, 0644);
    if (fd < 0) return failed(errno);
    const ssize_t written = ::write(fd, lines.data(), lines.size());
    const int write_error = written < 0 ? errno : ENOSPC;
    if (::close(fd) != 0 && written == static_cast<ssize_t>(lines.size())) return failed(errno);
    if (written != static_cast<ssize_t>(lines.size())) return failed(write_error);
    return Status::Ok();
}

}  // namespace

WordFolderChoice ChooseWordFolder(const WordFolderPlaces& places) {
    if (!places.given_dir.empty()) return {WordFolderKind::kGiven, places.given_dir + "/word"};
    if (!places.program_dir.empty() && IsFolder(places.program_dir + "/word")) {
        return {WordFolderKind::kPortable, places.program_dir + "/word"};
    }
    if (!places.user_data_dir.empty()) {
        return {WordFolderKind::kPerUser, places.user_data_dir + "/word"};
    }
    return {};
}

std::string BundledWordFolder(const std::string& program_dir) {
    return program_dir + "/../share/lintora/word";
}

std::string UserDataDir() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && fs::path(data_home).is_absolute()) {
        return std::string(data_home) + "/" + kApplicationName;
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return std::string(home) + "/.local/share/" + kApplicationName;
}

Status FillWordFolder(const std::string& word_dir, const std::string& bundled_dir) {
    if (!IsFolder(bundled_dir)) return Status::Ok();
    const fs::path target(word_dir);
    // A word folder that is not there (the learner deleted it to start afresh) is filled whole,
    // whatever an earlier start copied into the one it replaces.
    const bool fresh = !IsFolder(target);
    std::error_code ec;
    fs::create_directories(target, ec);
    if (!IsFolder(target)) {
        return Status::IOError(word_dir + ": cannot make the word folder" +
                               (ec ? ": " + ec.message() : std::string()));
    }
    const fs::path list = CopiedListPath(target);
    const std::set<std::string> copied = fresh ? std::set<std::string>() : ReadCopiedList(list);
    std::string recorded;
    Status result = Status::Ok();
    for (const std::string& entry : BundledEntries(bundled_dir)) {
        if (copied.count(entry)) continue;
        const fs::path to = target / fs::path(entry).relative_path();
        Status status = Status::Ok();
        if (entry.back() == '/') {
            fs::create_directories(to, ec);
            if (!IsFolder(to)) {
                status = Status::IOError(to.string() + ": cannot make the folder" +
                                         (ec ? ": " + ec.message() : std::string()));
            }
        } else {
            status = CopyBank(fs::path(bundled_dir) / entry, to);
        }
        if (!status.ok()) {
            if (result.ok()) result = status;  // go on with the others; this one is tried again
            continue;                          // next start
        }
        recorded += entry + '\n';
    }
    if (fresh || !recorded.empty()) {
        const Status status = RecordCopied(list, recorded, fresh);
        if (result.ok()) result = status;
    }
    return result;
}

}  // namespace lintora

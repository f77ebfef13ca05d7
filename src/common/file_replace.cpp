#include "common/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>

#include "common/file_attributes.h"

namespace lintora {
namespace {

constexpr std::string_view kTempMark = ".tmp-";

// Folder part of a path ("." for a bare name), and the name part.
void SplitPath(const std::string& path, std::string* folder, std::string* name) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        *folder = ".";
        *name = path;
    } else {
        *folder = slash == 0 ? "/" : path.substr(0, slash);
        *name = path.substr(slash + 1);
    }
}

// A name beside `path` that no finished file has: ".NAME.tmp-PID-N".  The process id lets a
// later writer tell a dead process's leftovers from a running writer's work.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    std::string folder, name;
    SplitPath(path, &folder, &name);
    return folder + "/." + name + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
}

// The process id of a temporary file name of this rule, 0 when the name is not one.
pid_t TemporaryOwner(std::string_view name) {
    if (name.size() < 2 || name[0] != '.') return 0;
    const size_t mark = name.rfind(kTempMark);
    if (mark == std::string_view::npos || mark < 2) return 0;
    std::string_view rest = name.substr(mark + kTempMark.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
    for (char c : rest.substr(dash + 1))
        if (c < '0' || c > '9') return 0;
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (ec != std::errc() || end != rest.data() + dash || pid <= 0) return 0;
    return pid;
}

bool WriteAll(int fd, std::string_view bytes, int* error) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// May `path` be replaced?  *old receives the existing file's attributes, *exists whether there
// is one.
Status CheckTarget(const std::string& path, FileAttributes* old, bool* exists, int* error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            *exists = false;
            return Status::Ok();
        }
        *error = errno;
        return SystemErrorStatus(path, errno);
    }
    if (S_ISDIR(st.st_mode)) {
        *error = EISDIR;
        return SystemErrorStatus(path, EISDIR);
    }
    // A link is followed for its attributes; what it names must be a regular file too.
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        *error = EISDIR;
        return SystemErrorStatus(path, EISDIR);
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        *error = 0;
        return Status::IOError(path + ": not a regular file");
    }
    const Status s = ReadFileAttributes(path, old);
    if (!s.ok()) {
        *error = EIO;
        return s;
    }
    if (old->read_only) {
        *error = EACCES;
        return SystemErrorStatus(path, EACCES);
    }
    *exists = true;
    return Status::Ok();
}

}  // namespace

void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const struct dirent* entry = ::readdir(dir)) {
        const pid_t owner = TemporaryOwner(entry->d_name);
        if (owner == 0 || owner == self) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

FileGroupWriter::~FileGroupWriter() {
    Discard();
}

void FileGroupWriter::Discard() {
    for (const Staged& s : staged_) {
        if (!s.placed) ::unlink(s.temporary.c_str());
        if (!s.backup.empty()) ::unlink(s.backup.c_str());
    }
    staged_.clear();
}

Status FileGroupWriter::Stage(const std::string& path, std::string_view contents) {
    system_error_ = 0;
    std::string folder, name;
    SplitPath(path, &folder, &name);
    RemoveStaleTemporaries(folder);

    FileAttributes old;
    Staged staged;
    staged.target = path;
    LINTORA_RETURN_IF_ERROR(CheckTarget(path, &old, &staged.replaces, &system_error_));

    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        staged.temporary = TemporaryName(path);
        fd = ::open(staged.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        system_error_ = errno;
        return SystemErrorStatus(path + ": cannot create", system_error_);
    }
    bool ok = WriteAll(fd, contents, &system_error_);
    if (::close(fd) != 0 && ok) {
        ok = false;
        system_error_ = errno;
    }
    if (ok && staged.replaces) {
        const Status s = ApplyFileAttributes(staged.temporary, old);
        if (!s.ok()) {
            ::unlink(staged.temporary.c_str());
            system_error_ = EIO;
            return Status::IOError(path +
                                   ": cannot keep the replaced file's attributes: " + s.message());
        }
    }
    if (!ok) {
        ::unlink(staged.temporary.c_str());
        return SystemErrorStatus(path, system_error_);
    }
    staged_.push_back(std::move(staged));
    return Status::Ok();
}

Status FileGroupWriter::Commit() {
    system_error_ = 0;
    Status failure;
    for (Staged& s : staged_) {
        // A second name for the old file, so that it can come back if a later file fails.
        if (s.replaces && staged_.size() > 1) {
            s.backup = TemporaryName(s.target);
            if (::link(s.target.c_str(), s.backup.c_str()) != 0) s.backup.clear();
        }
        if (::rename(s.temporary.c_str(), s.target.c_str()) != 0) {
            system_error_ = errno;
            failure = SystemErrorStatus(s.target, system_error_);
            break;
        }
        s.placed = true;
    }
    if (!failure.ok()) {
        for (Staged& s : staged_) {
            if (!s.placed) continue;
            if (!s.backup.empty() && ::rename(s.backup.c_str(), s.target.c_str()) == 0) {
                s.backup.clear();
            } else if (!s.replaces) {
                ::unlink(s.target.c_str());
            }
        }
    }
    Discard();
    return failure;
}

Status ReplaceFile(const std::string& path, std::string_view contents, int* system_error) {
    FileGroupWriter writer;
    Status s = writer.Stage(path, contents);
    if (s.ok()) s = writer.Commit();
    if (system_error) *system_error = writer.system_error();
    return s;
}

Status MoveFileReplacing(const std::string& from, const std::string& to) {
    std::string bytes;
    LINTORA_RETURN_IF_ERROR(ReadWholeFile(from, &bytes));
    LINTORA_RETURN_IF_ERROR(ReplaceFile(to, bytes));
    return RemoveFileIfPresent(from);
}

}  // namespace lintora

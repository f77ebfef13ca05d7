#include "common/file_attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lintora {
namespace {

std::string SystemError(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

Status ErrnoStatus(const std::string& path, int error) {
    if (error == ENOENT) return Status::NotFound(SystemError(path, error));
    return Status::IOError(SystemError(path, error));
}

FileTime FromTimespec(const struct timespec& t) {
    return FileTime{static_cast<int64_t>(t.tv_sec), static_cast<int64_t>(t.tv_nsec)};
}

struct timespec ToTimespec(const FileTime& t) {
    struct timespec out {};
    out.tv_sec = static_cast<time_t>(t.seconds);
    out.tv_nsec = static_cast<long>(t.nanoseconds);
    return out;
}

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

// Creates a file that did not exist, beside `path`, for the new contents.  Hidden name so that
// a crash mid-write leaves nothing that looks like a finished file.
int CreateTempBeside(const std::string& path, std::string* temp_path, int* error) {
    static std::atomic<unsigned> counter{0};
    std::string folder, name;
    SplitPath(path, &folder, &name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = folder + "/." + name + ".tmp-" + std::to_string(::getpid()) +
                                      "-" + std::to_string(counter.fetch_add(1));
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *temp_path = candidate;
            return fd;
        }
        if (errno != EEXIST) {
            *error = errno;
            return -1;
        }
    }
    *error = EEXIST;
    return -1;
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

}  // namespace

Status ReadFileAttributes(const std::string& path, FileAttributes* attributes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return ErrnoStatus(path, errno);
    FileAttributes out;
    out.permissions = static_cast<uint32_t>(st.st_mode & 07777);
    out.access = FromTimespec(st.st_atim);
    out.modification = FromTimespec(st.st_mtim);
#ifdef STATX_BTIME
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
        out.creation = FileTime{sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec};
    }
#endif
    // Both the marking and this process's rights count: a file without any write bit is
    // read-only even for a user whom the system would let write it anyway.
    out.read_only =
        (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
    *attributes = out;
    return Status::Ok();
}

Status ApplyFileAttributes(const std::string& path, const FileAttributes& attributes) {
    // Times before permissions: the permission bits may take away the right to change them.
    const struct timespec times[2] = {ToTimespec(attributes.access),
                                      ToTimespec(attributes.modification)};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return ErrnoStatus(path, errno);
    // POSIX systems keep the creation (birth) time to themselves; it cannot be set.
    if (::chmod(path.c_str(), static_cast<mode_t>(attributes.permissions & 07777)) != 0) {
        return ErrnoStatus(path, errno);
    }
    return Status::Ok();
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status ReplaceFile(const std::string& path, std::string_view contents,
                   const ReplaceOptions& options, int* system_error) {
    int ignored = 0;
    int& error = system_error ? *system_error : ignored;
    error = 0;
    FileAttributes old;
    bool had_old = false;
    if (options.keep_attributes || options.keep_permissions || options.refuse_read_only) {
        const Status s = ReadFileAttributes(path, &old);
        if (s.ok()) {
            had_old = true;
        } else if (!s.IsNotFound()) {
            error = errno != 0 ? errno : EIO;
            return s;
        }
    }
    if (had_old && options.refuse_read_only && old.read_only) {
        error = EACCES;
        return Status::IOError(SystemError(path, EACCES));
    }

    std::string temp;
    const int fd = CreateTempBeside(path, &temp, &error);
    if (fd < 0) return ErrnoStatus(path + ": cannot create", error);

    bool ok = WriteAll(fd, contents, &error);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return ErrnoStatus(path, error);
    }
    if (had_old && options.keep_attributes) {
        const Status s = ApplyFileAttributes(temp, old);
        if (!s.ok()) {
            error = errno;
            ::unlink(temp.c_str());
            return Status::IOError(path +
                                   ": cannot keep the replaced file's attributes: " + s.message());
        }
    } else if (had_old && options.keep_permissions &&
               ::chmod(temp.c_str(), static_cast<mode_t>(old.permissions & 07777)) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return ErrnoStatus(path, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return ErrnoStatus(path, error);
    }
    return Status::Ok();
}

Status ReadWholeFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return ErrnoStatus(path + ": cannot open", errno != 0 ? errno : EIO);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return Status::IOError(path + ": read failed");
    *bytes = std::move(buffer).str();
    return Status::Ok();
}

Status MoveFileReplacing(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (!ec) return Status::Ok();
    if (!FileExists(from)) return Status::NotFound(from + ": no such file to move");
    // Another file system: copy through a temporary file beside the target, then drop the source.
    std::string bytes;
    LINTORA_RETURN_IF_ERROR(ReadWholeFile(from, &bytes));
    LINTORA_RETURN_IF_ERROR(ReplaceFile(to, bytes));
    return RemoveFileIfPresent(from);
}

Status RemoveFileIfPresent(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) return Status::IOError(path + ": cannot delete: " + ec.message());
    return Status::Ok();
}

}  // namespace lintora

/*
 * Reads, restores and checks file attributes through POSIX calls, turning errno values into Status
 * with SystemErrorStatus. ReadFileAttributes captures permissions, access and modification times
 * and, where statx reports it, the birth time; ApplyFileAttributes writes the two times back and
 * then the permission bits. The other helpers tell what kind of entry a path names, and read or
 * delete whole files.
 */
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

FileTime FromTimespec(const struct timespec& t) {
    return FileTime{static_cast<int64_t>(t.tv_sec), static_cast<int64_t>(t.tv_nsec)};
}

struct timespec ToTimespec(const FileTime& t) {
    struct timespec out {};
    out.tv_sec = static_cast<time_t>(t.seconds);
    out.tv_nsec = static_cast<long>(t.nanoseconds);
    return out;
}

}  // namespace

Status SystemErrorStatus(const std::string& path, int error) {
    return Status::FromSystemError(error, SystemError(path, error));
}

Status ReadFileAttributes(const std::string& path, FileAttributes* attributes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return SystemErrorStatus(path, errno);
    FileAttributes out;
    // Keeps the permission, setuid, setgid and sticky bits; the file-type bits are dropped.
    out.permissions = static_cast<uint32_t>(st.st_mode & 07777);
    out.access = FromTimespec(st.st_atim);
    out.modification = FromTimespec(st.st_mtim);
#ifdef STATX_BTIME
    struct statx sx {};
    // The creation time stays unset when statx fails or the file system leaves STATX_BTIME out of
    // stx_mask.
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
    // Flags 0 follows a symbolic link, so the times of the file it points to are set.
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return SystemErrorStatus(path, errno);
    // POSIX systems keep the creation (birth) time to themselves; it cannot be set.
    if (::chmod(path.c_str(), static_cast<mode_t>(attributes.permissions & 07777)) != 0) {
        return SystemErrorStatus(path, errno);
    }
    return Status::Ok();
}

Status RequireRegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // ENOTDIR counts as absent too: a path that runs through a regular file, such as a.txt/b,
        // names nothing.
        if (errno == ENOENT || errno == ENOTDIR) return Status::NotFound(path + ": no such file");
        return SystemErrorStatus(path, errno);
    }
    if (S_ISREG(st.st_mode)) return Status::Ok();
    // Naming the kind of entry tells the caller why the path was refused.
    const char* what = S_ISDIR(st.st_mode)                          ? "a folder"
                       : S_ISFIFO(st.st_mode)                       ? "a pipe"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                       : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                    : "a special file";
    return Status::InvalidArgument(path + ": is " + std::string(what) + ", not a file");
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a folder is no file here, and a broken link, whose stat
    // fails, is none either.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status ReadWholeFile(const std::string& path, std::string* bytes) {
    // A pipe would wait for a writer, a device never end.
    LINTORA_RETURN_IF_ERROR(RequireRegularFile(path));
    std::ifstream in(path, std::ios::binary);
    // When errno is zero after the open fails, the failure is reported as EIO.
    if (!in) return SystemErrorStatus(path + ": cannot open", errno != 0 ? errno : EIO);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return Status::IOError(path + ": read failed");
    *bytes = std::move(buffer).str();
    return Status::Ok();
}

Status RemoveFileIfPresent(const std::string& path) {
    std::error_code ec;
    // std::filesystem::remove returns false with no error code when nothing is there, so only real
    // failures reach the check.
    std::filesystem::remove(path, ec);
    if (ec) return Status::FromSystemError(ec.value(), path + ": cannot delete: " + ec.message());
    return Status::Ok();
}

}  // namespace lintora

#include "common/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_attributes.h"
#include "common/file_group_intent.h"
#include "common/file_replace_names.h"
#include "common/input_files.h"

namespace lintora {
namespace {

using file_replace::FileBehind;
using file_replace::OwnName;
using file_replace::SplitPath;
using file_replace::kTemporaryTag;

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

// May the file `path` (no link: FileBehind has been followed) be replaced?  *old receives the
// existing file's status, *exists whether there is one.
Status CheckTarget(const std::string& path, struct stat* old, bool* exists, int* error) {
    if (::stat(path.c_str(), old) != 0) {
        if (errno == ENOENT) {
            *exists = false;
            return Status::Ok();
        }
        *error = errno;
        return SystemErrorStatus(path, errno);
    }
    if (S_ISDIR(old->st_mode)) {
        *error = EISDIR;
        return SystemErrorStatus(path, EISDIR);
    }
    if (!S_ISREG(old->st_mode)) {
        *error = 0;
        return Status::IOError(path + ": not a regular file");
    }
    LINTORA_RETURN_IF_ERROR(RefuseInputFile(path, *old));
    FileAttributes attributes;
    if (!ReadFileAttributes(path, &attributes).ok() || attributes.read_only) {
        *error = EACCES;
        return SystemErrorStatus(path, EACCES);
    }
    *exists = true;
    return Status::Ok();
}

// The replaced file's permission bits and owner go to its successor; its times do not: the new
// file is new, and tools that copy what is newer must see that.
Status KeepModeAndOwner(int fd, const struct stat& old) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) return Status::FromSystemError(errno, "chmod");
    // Only an administrator may give a file to someone else; a learner replacing a file of
    // their own keeps it their own either way.
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        (void)::fchown(fd, old.st_uid, old.st_gid);
    }
    return Status::Ok();
}

}  // namespace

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
    Staged staged;
    if (Status s = FileBehind(path, &staged.target); !s.ok()) {
        system_error_ = s.system_error();
        return s;
    }
    std::string folder, name;
    SplitPath(staged.target, &folder, &name);
    RemoveStaleTemporaries(folder);

    struct stat old {};
    LINTORA_RETURN_IF_ERROR(CheckTarget(staged.target, &old, &staged.replaces, &system_error_));

    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        staged.temporary = OwnName(staged.target, kTemporaryTag);
        fd = ::open(staged.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        system_error_ = errno;
        return SystemErrorStatus(path + ": cannot create", system_error_);
    }
    bool ok = WriteAll(fd, contents, &system_error_);
    if (ok && staged.replaces) {
        const Status kept = KeepModeAndOwner(fd, old);
        if (!kept.ok()) {
            ::close(fd);
            ::unlink(staged.temporary.c_str());
            system_error_ = kept.system_error();
            return SystemErrorStatus(path + ": cannot keep the replaced file's permissions",
                                     system_error_);
        }
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        system_error_ = errno;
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
    // A group of more than one file is put in place under a record of intent, so that a process
    // killed between two renames leaves something the next writer can finish.
    std::string intent;
    if (staged_.size() > 1) {
        for (Staged& s : staged_) {
            // A second name for the old file, so that it can come back if a later file fails.
            if (!s.replaces) continue;
            s.backup = OwnName(s.target, kTemporaryTag);
            if (::link(s.target.c_str(), s.backup.c_str()) != 0) s.backup.clear();
        }
        std::vector<GroupIntentEntry> entries;
        for (const Staged& s : staged_) entries.push_back({s.target, s.temporary, s.backup});
        failure = WriteGroupIntent(entries, &intent);
        if (!failure.ok()) system_error_ = failure.system_error();
    }
    for (Staged& s : staged_) {
        if (!failure.ok()) break;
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
    // The group is complete (or undone): only now may the old files' second names go.
    if (!intent.empty()) ::unlink(intent.c_str());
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

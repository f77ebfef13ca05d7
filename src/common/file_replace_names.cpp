/*
 * Makes and recognises the names the replacing rule gives its own files, and follows a path
 * through symbolic links to the file to replace. OwnName and OwnerOf are inverses over a tag, and
 * ProcessEnded judges the PID that OwnerOf recovers, so cleanup removes only files of dead
 * writers.
 */
#include "common/file_replace_names.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <vector>

#include "common/file_attributes.h"

namespace lintora::file_replace {

void SplitPath(const std::string& path, std::string* folder, std::string* name) {
    // A slash at position 0 keeps "/" as the folder: "/a" gives folder "/" and name "a", while "a"
    // gives folder ".", so the folder can always be joined with "/".
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        *folder = ".";
        *name = path;
    } else {
        *folder = slash == 0 ? "/" : path.substr(0, slash);
        *name = path.substr(slash + 1);
    }
}

std::string OwnName(const std::string& path, std::string_view tag) {
    // The counter is shared by every thread of the process and atomic, so two calls never return
    // the same N; the PID keeps names of different processes apart.
    static std::atomic<unsigned> counter{0};
    std::string folder, name;
    SplitPath(path, &folder, &name);
    return folder + "/." + name + std::string(tag) + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
}

pid_t OwnerOf(std::string_view name, std::string_view tag) {
    // For ".list.txt.lintora-tmp-123-4" the last tag is found, the rest is "123-4", the part after
    // the dash must be all digits, and the part before it parses to 123; a mark below 2 leaves no
    // name between the leading dot and the tag.
    if (name.size() < 2 || name[0] != '.') return 0;
    const size_t mark = name.rfind(tag);
    if (mark == std::string_view::npos || mark < 2) return 0;
    const std::string_view rest = name.substr(mark + tag.size());
    const size_t dash = rest.find('-');
    // Both the PID and N must be non-empty.
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
    for (char c : rest.substr(dash + 1))
        if (c < '0' || c > '9') return 0;
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    // from_chars must consume the whole PID part; an overflow or a PID of 0 gives 0.
    if (ec != std::errc() || end != rest.data() + dash || pid <= 0) return 0;
    return pid;
}

bool ProcessEnded(pid_t pid) {
    // Signal 0 only probes: ESRCH means no such process, while EPERM, a process we may not signal,
    // counts as still running.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

Status FileBehind(const std::string& path, std::string* file) {
    std::string current = path;
    // As many hops as the system itself follows before it calls a chain a loop.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        // A path that cannot be lstat-ed, such as a dangling link's end, or that is no link is the
        // answer as it stands.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *file = current;
            return Status::Ok();
        }
        // A link's st_size is its target's length, and 255 bytes are tried when it is 0; the extra
        // byte lets a result that fills the buffer be taken as cut short.
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) {
            return SystemErrorStatus(path, n < 0 ? errno : EIO);
        }
        std::string next(target.data(), static_cast<size_t>(n));
        // A relative target is relative to the link's folder, not the working directory: a link
        // "d/x" holding "y" leads to "d/y".
        if (next.front() != '/') {
            std::string folder, name;
            SplitPath(current, &folder, &name);
            next = folder + "/" + next;
        }
        current = next;
    }
    return SystemErrorStatus(path, ELOOP);
}

}  // namespace lintora::file_replace

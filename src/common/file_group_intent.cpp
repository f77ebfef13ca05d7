/*
 * Records and completes a group of file replacements so that one left half done can be finished
 * later. WriteGroupIntent writes each entry's target, temporary and backup paths, made absolute,
 * as NUL-terminated fields after a header line, under a temporary name beside the first target,
 * then renames it to the intent name. FinishGroup reads such a record, renames each temporary
 * still present onto its target, and only when all succeed deletes the backups and the record.
 */
#include "common/file_group_intent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "common/file_attributes.h"
#include "common/file_replace_names.h"

namespace lintora {
namespace {

constexpr std::string_view kHeader = "lintora file group 1\n";

// The next writer may run in another working folder.
std::string Absolute(const std::string& path) {
    // An empty path stays empty, which FinishGroup reads as no backup; a relative path stays
    // relative when the working folder cannot be read.
    if (path.empty() || path.front() == '/') return path;
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

// Paths may hold any byte but NUL: the fields are NUL-terminated.
std::string Encode(const std::vector<GroupIntentEntry>& entries) {
    std::string out(kHeader);
    for (const GroupIntentEntry& e : entries) {
        for (const std::string* field : {&e.target, &e.temporary, &e.backup}) {
            out += Absolute(*field);
            out += '\0';
        }
    }
    return out;
}

bool Decode(const std::string& bytes, std::vector<GroupIntentEntry>* entries) {
    if (bytes.compare(0, kHeader.size(), kHeader) != 0) return false;
    std::vector<std::string> fields;
    size_t at = kHeader.size();
    while (at < bytes.size()) {
        const size_t end = bytes.find('\0', at);
        if (end == std::string::npos) return false;
        fields.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    // A record with no entries, or whose field count is not a multiple of three, is rejected; e.g.
    // a header followed by four fields.
    if (fields.empty() || fields.size() % 3 != 0) return false;
    for (size_t i = 0; i < fields.size(); i += 3) {
        entries->push_back({fields[i], fields[i + 1], fields[i + 2]});
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

Status WriteGroupIntent(const std::vector<GroupIntentEntry>& entries, std::string* intent) {
    // entries must not be empty, since front() on an empty vector is undefined.
    const std::string& first = entries.front().target;
    const std::string temporary = file_replace::OwnName(first, file_replace::kTemporaryTag);
    const std::string bytes = Encode(entries);
    // O_EXCL makes the open fail when a file of that name is already there, rather than overwrite
    // it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return SystemErrorStatus(first + ": cannot record the group's renames", errno);
    const bool written = ::write(fd, bytes.data(), bytes.size()) ==
                         static_cast<ssize_t>(bytes.size());
    // Saved before close can change errno.
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.c_str());
        return SystemErrorStatus(first + ": cannot record the group's renames",
                                 written ? EIO : error);
    }
    // Renamed into place: a record is either absent or complete.
    *intent = file_replace::OwnName(first, file_replace::kIntentTag);
    if (::rename(temporary.c_str(), intent->c_str()) != 0) {
        const int rename_error = errno;
        ::unlink(temporary.c_str());
        intent->clear();
        return SystemErrorStatus(first + ": cannot record the group's renames", rename_error);
    }
    return Status::Ok();
}

void FinishGroup(const std::string& intent, std::set<std::string>* kept) {
    std::string bytes;
    std::vector<GroupIntentEntry> entries;
    if (!ReadWholeFile(intent, &bytes).ok() || !Decode(bytes, &entries)) {
        ::unlink(intent.c_str());  // not a record this program could have left
        return;
    }
    bool complete = true;
    for (const GroupIntentEntry& e : entries) {
        // A temporary already gone counts as renamed, so running FinishGroup again after a partial
        // run finishes the rest.
        if (Exists(e.temporary) && ::rename(e.temporary.c_str(), e.target.c_str()) != 0) {
            complete = false;
        }
    }
    // On any failed rename nothing is deleted; the record and every temporary and backup path are
    // added to kept.
    if (!complete) {
        kept->insert(intent);
        for (const GroupIntentEntry& e : entries) {
            kept->insert(e.temporary);
            kept->insert(e.backup);
        }
        return;
    }
    for (const GroupIntentEntry& e : entries) {
        if (!e.backup.empty()) ::unlink(e.backup.c_str());
    }
    ::unlink(intent.c_str());
}

}  // namespace lintora

#include "common/word_folder.h"

#include <cstdlib>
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

// Copies one bank under a temporary name first, so that an interrupted copy never leaves a
// half bank under the real name (which would then never be replaced).
Status CopyBank(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(to, ec)) return Status::Ok();
    fs::create_directories(to.parent_path(), ec);
    fs::path part = to;
    part += ".part";
    fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
    if (!ec && !fs::exists(to)) fs::rename(part, to, ec);
    if (ec) {
        fs::remove(part, ec);
        return Status::IOError(to.string() + ": cannot copy the bank: " + ec.message());
    }
    fs::remove(part, ec);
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
    std::error_code ec;
    fs::create_directories(target, ec);
    if (!IsFolder(target)) {
        return Status::IOError(word_dir + ": cannot make the word folder" +
                               (ec ? ": " + ec.message() : std::string()));
    }
    const fs::path list = CopiedListPath(target);
    const std::set<std::string> copied = ReadCopiedList(list);
    std::ofstream record(list, std::ios::app);
    Status result = Status::Ok();
    for (const std::string& entry : BundledEntries(bundled_dir)) {
        if (copied.count(entry)) continue;
        const fs::path to = target / fs::path(entry).relative_path();
        Status status = Status::Ok();
        if (entry.back() == '/') {
            fs::create_directories(to, ec);
            if (!IsFolder(to)) status = Status::IOError(to.string() + ": cannot make the folder");
        } else {
            status = CopyBank(fs::path(bundled_dir) / entry, to);
        }
        if (!status.ok()) {
            result = status;  // go on with the others; this one is tried again next start
            continue;
        }
        record << entry << '\n';
    }
    record.flush();
    if (result.ok() && !record) result = Status::IOError(list.string() + ": cannot record the copied banks");
    return result;
}

}  // namespace lintora

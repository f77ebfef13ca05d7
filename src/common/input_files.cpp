/*
 * Keeps a process-wide list of input files keyed by device and inode, so RefuseInputFile
 * recognises a file by any name that reaches it. Each InputFile adds one entry when built and
 * removes one when destroyed, and every access holds the same mutex.
 */
#include "common/input_files.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "common/file_replace.h"

namespace lintora {
namespace {

struct Input {
    unsigned long long device, inode;
    std::string path;
};

// Function-local statics are built on first use, so the mutex and list exist whenever any
// InputFile needs them.
std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Input>& Inputs() {
    static std::vector<Input> inputs;
    return inputs;
}

}  // namespace

InputFile::InputFile(const std::string& path) {
    struct stat st {};
    // A path that cannot be stat-ed registers nothing, and its destructor then removes nothing.
    if (::stat(path.c_str(), &st) != 0) return;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    registered_ = true;
    const std::lock_guard<std::mutex> lock(Mutex());
    Inputs().push_back({device_, inode_, path});
}

InputFile::~InputFile() {
    if (!registered_) return;
    const std::lock_guard<std::mutex> lock(Mutex());
    std::vector<Input>& inputs = Inputs();
    // One entry goes: the same file may be open as input twice.
    const auto it = std::find_if(inputs.begin(), inputs.end(), [&](const Input& in) {
        return in.device == device_ && in.inode == inode_;
    });
    if (it != inputs.end()) inputs.erase(it);
}

Status RefuseInputFile(const std::string& path, const struct stat& st) {
    const std::lock_guard<std::mutex> lock(Mutex());
    for (const Input& in : Inputs()) {
        if (in.device != st.st_dev || in.inode != st.st_ino) continue;
        // When the file was reached by another name, such as a link, the registered path is named
        // too.
        const std::string same = in.path == path ? "" : " (the same file as " + in.path + ")";
        return Status::InvalidArgument(path + ": this is the bank being read" + same +
                                       "; choose another file, nothing was written");
    }
    return Status::Ok();
}

}  // namespace lintora

// What a killed writer left in a folder: groups half renamed into place are finished, and
// temporary files whose process has ended are removed.  Only names this program makes are
// touched.

#include <dirent.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "common/file_group_intent.h"
#include "common/file_replace.h"
#include "common/file_replace_names.h"

namespace lintora {

void RemoveStaleTemporaries(const std::string& folder) {
    using namespace file_replace;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> intents, temporaries;
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const std::string path = folder + "/" + name;
        if (const pid_t owner = OwnerOf(name, kIntentTag); owner > 0) {
            if (owner != ::getpid() && ProcessEnded(owner)) intents.push_back(path);
        } else if (const pid_t owner = OwnerOf(name, kTemporaryTag); owner > 0) {
            if (owner != ::getpid() && ProcessEnded(owner)) temporaries.push_back(path);
        }
    }
    ::closedir(dir);
    // First the groups, whose new files are still temporaries of the dead process.
    std::set<std::string> kept;
    for (const std::string& intent : intents) FinishGroup(intent, &kept);
    for (const std::string& temporary : temporaries) {
        if (!kept.count(temporary)) ::unlink(temporary.c_str());
    }
}

}  // namespace lintora

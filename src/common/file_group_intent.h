#pragma once

// The record a group of files leaves beside its first file while the files are renamed into
// place (see FileGroupWriter), and how the next writer finishes a group whose process was killed.

#include <set>
#include <string>
#include <vector>

#include "common/status.h"

namespace lintora {

struct GroupIntentEntry {
    std::string target;     // where the file goes
    std::string temporary;  // the complete new file, until renamed
    std::string backup;     // a second name of the old file; empty when there was none
};

// Writes the record, whole or not at all, beside the first entry's target; *intent receives its
// path.
Status WriteGroupIntent(const std::vector<GroupIntentEntry>& entries, std::string* intent);

// Puts in place every file of the group recorded at `intent` that is still temporary, then
// removes the old files' second names and the record.  When a file cannot be put in place the
// record stays for a later writer, and *kept receives the names it still needs.
void FinishGroup(const std::string& intent, std::set<std::string>* kept);

}  // namespace lintora

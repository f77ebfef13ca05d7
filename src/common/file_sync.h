#pragma once

#include <cstdio>

namespace lintora {

// Flushes a stream and asks the system to put its data on the disk, so that a write the
// learner relies on (a new-word mark) survives a power cut, not only the program ending.
// Returns false when either step fails.
bool SyncToDisk(std::FILE* file);

}  // namespace lintora

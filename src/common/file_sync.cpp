/*
 * Pushes a stdio stream's buffer to the system, then the system's cache to the disk.
 */
#include "common/file_sync.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace lintora {

bool SyncToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return ::fsync(fileno(file)) == 0;
#endif
}

}  // namespace lintora

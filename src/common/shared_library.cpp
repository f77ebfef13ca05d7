/*
 * Opens a library and looks up one symbol in it; the handle is never closed here, so the address
 * stays valid while the process runs.
 */
#include "common/shared_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace lintora {

void* LoadSharedLibrarySymbol(const std::string& path, const char* symbol, std::string* error) {
#ifdef _WIN32
    HMODULE library = LoadLibraryA(path.c_str());
    if (!library) {
        *error = path + ": cannot load the library";
        return nullptr;
    }
    void* address = reinterpret_cast<void*>(GetProcAddress(library, symbol));
    if (!address) *error = path + ": no entry point " + symbol;
    return address;
#else
    // RTLD_NOW resolves every symbol at load, so a library with missing dependencies fails here
    // rather than at a later call; RTLD_LOCAL keeps its symbols from resolving later libraries.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror gives the loader's own reason when it has one.
        const char* reason = dlerror();
        *error = reason ? reason : path + ": cannot load the library";
        return nullptr;
    }
    void* address = dlsym(library, symbol);
    if (!address) *error = path + ": no entry point " + symbol;
    return address;
#endif
}

}  // namespace lintora

#pragma once

#include <string>

namespace lintora {

// Loads the shared library at `path` (kept loaded until the process ends) and returns the
// address of `symbol` in it; nullptr with the reason in *error when either cannot be found.
void* LoadSharedLibrarySymbol(const std::string& path, const char* symbol, std::string* error);

}  // namespace lintora

/*
 * Finds the executable's folder, on Windows from the module's file name, elsewhere from the
 * /proc/self/exe link.
 */
#include "common/program_location.h"

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lintora {

std::string ProgramDir() {
#ifdef _WIN32
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    // A result of MAX_PATH characters may be cut short, so it counts as unknown.
    if (n == 0 || n == MAX_PATH) return {};
    return std::filesystem::path(std::wstring(buffer, n)).parent_path().string();
#else
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
#endif
}

}  // namespace lintora

/*
 * Asks the operating system for the running executable's path and can make its folder the working
 * directory, against which relative paths then resolve.
 */
#include "Base/ApplicationFolder.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lirane {

std::filesystem::path application_folder() {
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = 0;
    // A length equal to the buffer size means the path was cut off, so the call repeats with twice
    // the room.
    while ((length = GetModuleFileNameW(nullptr, buffer.data(),
                                        static_cast<DWORD>(buffer.size()))) == buffer.size()) {
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(length);
    return std::filesystem::path(buffer).parent_path();
#else
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
#endif
}

std::filesystem::path enter_application_folder() {
    const auto folder = application_folder();
    std::filesystem::current_path(folder);
    return folder;
}

} // namespace lirane

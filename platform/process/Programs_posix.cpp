/*
 * Finds programs on POSIX. It checks for a display through DISPLAY or WAYLAND_DISPLAY, walks PATH
 * accepting regular files with execute permission, and looks up helpers relative to the running
 * executable.
 */
#include "platform/process/Programs_posix.h"

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace talvern::programs {

namespace {

bool executable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

} // namespace

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    // Without PATH the search uses /usr/bin:/bin; empty PATH entries are skipped rather than read
    // as the current folder.
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && executable(folder + "/" + name))
            return folder + "/" + name;
    return {};
}

std::string helper(const std::string& name) {
    char self[4096] = "";
    // /proc/self/exe gives the executable's own path on Linux; where it cannot be read, no helper
    // is found.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    const std::string path(self, static_cast<std::size_t>(length));
    const std::string folder = path.substr(0, path.find_last_of('/'));
    for (const std::string& candidate :
         {folder + "/" + name, folder + "/../libexec/talvern-download/" + name})
        if (::access(candidate.c_str(), R_OK) == 0)
            return candidate;
    return {};
}

} // namespace talvern::programs

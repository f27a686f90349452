#include "platform/process/ToolCommand_posix.h"

#include "platform/process/ToolProcess.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace talvern::toolcommand {

namespace {

bool executable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

bool isWindowsProgram(const std::string& path) {
    char magic[2] = {};
    std::ifstream(path, std::ios::binary).read(magic, 2);
    return magic[0] == 'M' && magic[1] == 'Z';
}

} // namespace

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && executable(folder + "/" + name))
            return folder + "/" + name;
    return {};
}

std::string helper(const std::string& name) {
    char self[4096] = "";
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

Command commandFor(const std::string& tool, const std::string& image,
                   const std::string& parameterText, PrivateFolder& privateFolder) {
    std::vector<std::string> words{image};
    std::istringstream numbers(parameterText);
    for (std::string number; numbers >> number;)
        words.push_back(number);
    if (isWindowsProgram(tool)) {
        // wineconsole gives the tool a Windows console window; where there is
        // no display, Wine runs it without one. Our runner (a Windows program)
        // keeps the whole exit code, which Wine alone cuts to 8 bits.
        const bool window = haveDisplay() && !onPath("wineconsole").empty();
        const std::string wine = onPath(window ? "wineconsole" : "wine");
        const std::string runner = helper("talvern-wine-runner.exe");
        if (!wine.empty() && !runner.empty() && !privateFolder.path().empty()) {
            const std::string& folder = privateFolder.path();
            return {wine, {"wine", runner, folder, image, parameterText}, folder, window};
        }
        if (!wine.empty()) {
            words.insert(words.begin(), {"wine", tool});
            return {wine, words, {}, window};
        }
    }
    words.insert(words.begin(), kToolName);
    return {tool, words, {}};
}

} // namespace talvern::toolcommand

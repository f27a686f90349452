/*
 * Chooses the terminal emulators to try and builds their argument list. With a display, it takes
 * x-terminal-emulator and then xterm from the PATH, dropping one whose resolved path matches an
 * earlier pick.
 */
#include "platform/process/Terminals_posix.h"

#include "platform/process/Programs_posix.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace talvern::terminals {

namespace {

std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? resolved : path;
}

} // namespace

std::vector<std::string> toTry() {
    std::vector<std::string> found;
    if (!programs::haveDisplay())
        return found;
    for (const char* name : {"x-terminal-emulator", "xterm"}) {
        const std::string path = programs::onPath(name);
        // realpath sees through links, so an x-terminal-emulator that links to xterm leaves a
        // single entry.
        const bool again = std::any_of(found.begin(), found.end(), [&](const std::string& other) {
            return realPath(other) == realPath(path);
        });
        if (!path.empty() && !again)
            found.push_back(path);
    }
    return found;
}

std::vector<std::string> commandLine(const std::string& terminal, const std::string& program,
                                     const std::string& word) {
    // argv[0] is the terminal's bare name: "/usr/bin/xterm" gives "xterm".
    return {terminal.substr(terminal.find_last_of('/') + 1), "-e", program, word};
}

} // namespace talvern::terminals

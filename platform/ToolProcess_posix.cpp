#include "platform/ToolProcess.h"

#include <cerrno>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace talvern {

namespace {

const char* spawnErrorText(int error) {
    switch (error) {
    case ENOMEM:
        return "Not enough memory";
    case EAGAIN:
        return "Resource temporarily unavailable";
    case EINVAL:
        return "Invalid argument";
    default:
        return "Exec format error";
    }
}

} // namespace

std::int32_t runTool(const std::string& image, const std::string& parameterText,
                     std::string& errorText) {
    // The current folder only: "./" keeps posix_spawn from searching anywhere else.
    const std::string path = std::string("./") + kToolName;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        errorText = "No such file or directory";
        return -1;
    }

    // Every word is an argument of its own: the image's name, whatever it
    // holds, is one of them, followed by the numbers of the parameter text.
    std::vector<std::string> words{kToolName, image};
    std::istringstream numbers(parameterText);
    for (std::string number; numbers >> number;)
        words.push_back(number);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        errorText = spawnErrorText(error);
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            errorText = "Exec format error";
            return -1;
        }
    }
    if (WIFSIGNALED(status))
        return -(128 + WTERMSIG(status));
    return WEXITSTATUS(status);
}

} // namespace talvern

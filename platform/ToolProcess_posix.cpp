// The tool on POSIX: ./dl_kx_pc.exe from the current folder, in a terminal
// window of its own where there is a display and a terminal (the counterpart
// of the console window that Windows gives a console program), else on its
// own with nothing to read from. A Windows program (one that starts with
// "MZ") runs through Wine, in a Windows console window of its own
// (wineconsole) where there is a display. The wait has no time-out.
//
// In the terminal runs our helper talvern-tool-console, which runs the tool
// and sends its end back over a Unix socket in a private folder (see
// tools/tool_console.cpp): the program waits for the tool itself, not for the
// terminal's launcher, which may return at once. The tool never gets the
// program's standard input, and it is in a session of its own.
#include "platform/ToolProcess.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace talvern {

namespace {

const char* errorText(int error) {
    switch (error) {
    case ENOENT:
        return "No such file or directory";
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

std::string folderOf(const std::string& path) {
    return path.substr(0, path.find_last_of('/'));
}

bool executable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// A program on the PATH, as the shell would find it; empty when there is none.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && executable(folder + "/" + name))
            return folder + "/" + name;
    return {};
}

// One of our helpers: beside the program, or where the package puts them.
std::string helper(const std::string& name) {
    char self[4096] = "";
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    const std::string folder = folderOf(std::string(self, static_cast<std::size_t>(length)));
    for (const std::string& candidate :
         {folder + "/" + name, folder + "/../libexec/talvern-download/" + name})
        if (::access(candidate.c_str(), R_OK) == 0)
            return candidate;
    return {};
}

bool isWindowsProgram(const std::string& path) {
    char magic[2] = {};
    std::ifstream(path, std::ios::binary).read(magic, 2);
    return magic[0] == 'M' && magic[1] == 'Z';
}

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// What is started: a program and its words (the first is its own name).
struct Command {
    std::string program;
    std::vector<std::string> words;
    std::string statusFile; // where the Windows-side runner leaves the exit code
    bool ownWindow = false; // makes a window of its own: no terminal wanted
};

Command commandFor(const std::string& tool, const std::string& image,
                   const std::string& parameterText, const std::string& privateFolder) {
    // Every word is an argument of its own: the image's name, whatever it
    // holds, is one of them, followed by the numbers of the parameter text.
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
        if (!wine.empty() && !runner.empty()) {
            const std::string status = privateFolder + "/status";
            return {wine, {"wine", runner, status, image, parameterText}, status, window};
        }
        if (!wine.empty()) {
            words.insert(words.begin(), {"wine", tool});
            return {wine, words, {}, window};
        }
    }
    words.insert(words.begin(), kToolName);
    return {tool, words, {}};
}

std::vector<char*> argvOf(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// Starts a program in a session of its own with nothing to read from.
pid_t spawnAlone(const std::string& program, std::vector<std::string> words, bool quiet,
                 int& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    auto argv = argvOf(words);
    pid_t pid = 0;
    error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return status;
}

// The result of a tool that ended with this wait status.
std::int32_t resultOf(int status) {
    if (WIFSIGNALED(status))
        return -(128 + WTERMSIG(status));
    return WEXITSTATUS(status);
}

// What the Windows-side runner left: "<code>" or "-1 <error text>".
bool windowsResult(const std::string& text, std::int32_t& result, std::string& error) {
    std::istringstream in(text);
    long long code = 0;
    if (!(in >> code))
        return false; // the runner did not get to say (its window closed at once)
    result = static_cast<std::int32_t>(code);
    if (result == -1) {
        std::getline(in >> std::ws, error);
        if (error.empty())
            error = "Exec format error";
    }
    return true;
}

std::string readLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::int32_t runAlone(Command command, std::string& error) {
    int spawnError = 0;
    const pid_t pid = spawnAlone(command.program, command.words, command.ownWindow, spawnError);
    if (pid < 0) {
        error = errorText(spawnError);
        return -1;
    }
    const int status = waitFor(pid);
    if (status < 0) {
        error = "Exec format error";
        return -1;
    }
    std::int32_t result = resultOf(status);
    if (!command.statusFile.empty() && !WIFSIGNALED(status))
        windowsResult(readLine(command.statusFile), result, error);
    return result;
}

// The terminal of the platform: Debian's x-terminal-emulator, else xterm;
// none without a display.
std::string terminal() {
    if (!haveDisplay())
        return {};
    const std::string preferred = onPath("x-terminal-emulator");
    return preferred.empty() ? onPath("xterm") : preferred;
}

int listenAt(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path)
        return -1;
    std::strcpy(address.sun_path, path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 1) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Terminals whose window is still open when the tool has ended are reaped later.
std::vector<pid_t> openTerminals;

void reapTerminals() {
    std::vector<pid_t> stillOpen;
    for (pid_t pid : openTerminals)
        if (::waitpid(pid, nullptr, WNOHANG) == 0)
            stillOpen.push_back(pid);
    openTerminals.swap(stillOpen);
}

enum class Outcome { Done, NoTerminal };

// Runs the command in a terminal window of its own. NoTerminal when no
// terminal came up with our helper in it; the command has then not run.
Outcome runInTerminal(const std::string& term, const Command& command, const std::string& image,
                      const std::string& privateFolder, std::int32_t& result, std::string& error) {
    const std::string console = helper("talvern-tool-console");
    const std::string socketPath = privateFolder + "/report";
    if (console.empty())
        return Outcome::NoTerminal;
    const int listener = listenAt(socketPath);
    if (listener < 0)
        return Outcome::NoTerminal;

    // The window's title names the tool and the image.
    std::vector<std::string> words{"x-terminal-emulator",
                                   "-T",
                                   std::string(kToolName) + " " + image,
                                   "-e",
                                   console,
                                   socketPath,
                                   command.statusFile.empty() ? "-" : command.statusFile,
                                   command.program};
    words.insert(words.end(), command.words.begin(), command.words.end());
    int spawnError = 0;
    const pid_t launcher = spawnAlone(term, words, true, spawnError);
    if (launcher < 0) {
        ::close(listener);
        return Outcome::NoTerminal;
    }

    // Until our helper calls: a launcher that fails ends the wait at once, one
    // that hands the window to a terminal server and returns leaves it 10 s.
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline = Clock::time_point::max();
    bool launcherRunning = true;
    int connection = -1;
    while (connection < 0) {
        pollfd wait{listener, POLLIN, 0};
        if (::poll(&wait, 1, 100) > 0)
            connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        int status = 0;
        if (connection < 0 && launcherRunning &&
            ::waitpid(launcher, &status, WNOHANG) == launcher) {
            launcherRunning = false;
            if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                break;
            deadline = Clock::now() + std::chrono::seconds(10);
        }
        if (connection < 0 && Clock::now() > deadline)
            break;
    }
    // Gone: a helper that comes late finds no one to call and runs nothing.
    ::close(listener);
    ::unlink(socketPath.c_str());
    if (launcherRunning)
        openTerminals.push_back(launcher);
    if (connection < 0)
        return Outcome::NoTerminal;

    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(connection, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(connection);
    reapTerminals();

    std::istringstream in(report);
    std::string kind;
    long long value = 0;
    in >> kind;
    if (kind == "windows") {
        std::string rest;
        std::getline(in >> std::ws, rest);
        if (windowsResult(rest, result, error))
            return Outcome::Done;
    } else if (in >> value) {
        if (kind == "exit") {
            result = static_cast<std::int32_t>(value);
            return Outcome::Done;
        }
        if (kind == "signal") {
            result = -(128 + static_cast<std::int32_t>(value));
            return Outcome::Done;
        }
        if (kind == "error") {
            result = -1;
            error = errorText(static_cast<int>(value));
            return Outcome::Done;
        }
    }
    // The helper went without a word: how the tool ended is not known.
    result = -1;
    error = "Exec format error";
    return Outcome::Done;
}

// A folder of the program's own for the socket and the status file.
struct PrivateFolder {
    PrivateFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/talvern-tool-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~PrivateFolder() {
        if (path.empty())
            return;
        for (const char* name : {"/report", "/status"})
            ::unlink((path + name).c_str());
        ::rmdir(path.c_str());
    }
    std::string path;
};

} // namespace

std::int32_t runTool(const std::string& image, const std::string& parameterText,
                     std::string& errorText) {
    reapTerminals();
    // The current folder only: "./" keeps the start from searching anywhere else.
    const std::string tool = std::string("./") + kToolName;
    struct stat st {};
    if (::stat(tool.c_str(), &st) != 0) {
        errorText = "No such file or directory";
        return -1;
    }
    const PrivateFolder folder;
    if (folder.path.empty()) {
        errorText = "Resource temporarily unavailable";
        return -1;
    }
    const Command command = commandFor(tool, image, parameterText, folder.path);
    std::int32_t result = -1;
    if (const std::string term = command.ownWindow ? std::string() : terminal(); !term.empty())
        if (runInTerminal(term, command, image, folder.path, result, errorText) == Outcome::Done)
            return result;
    return runAlone(command, errorText);
}

} // namespace talvern

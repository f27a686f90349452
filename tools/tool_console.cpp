// Runs the download tool inside a terminal window of its own and carries its
// end back to the program, the Linux counterpart of the tool's console window
// on Windows. The program starts the terminal with this helper in it:
//
//     talvern-tool-console <socket> <status file> <program> <argv0> [<argument>...]
//
// The helper first connects to the program's Unix socket; without that
// connection it runs nothing (the program has then given up on the terminal
// and runs the tool itself). It runs the program as the terminal's foreground
// process group, so that the keys typed into the window (ESC) reach the tool,
// waits for it and sends one line over the socket:
//
//     exit <code>             the tool ended by itself with this exit code
//     signal <number>         the tool was ended by this signal (closing the window: 1)
//     error <errno>           the tool could not be started
//     windows <code> [<text>] what the Windows-side runner left in the status file
//
// A Windows tool runs through Wine, which keeps only the low 8 bits of an exit
// code, so a runner of ours on the Windows side starts it and writes its whole
// exit code (or -1 and why it could not start it) into the status file.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile pid_t toolGroup = 0;

// Closing the window hangs the terminal up; the kernel tells only the
// session's leader, this helper, which hands it on to the tool.
void handOnHangup(int) {
    if (toolGroup > 0)
        ::kill(-toolGroup, SIGHUP);
}

int connectTo(const char* path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || std::strlen(path) >= sizeof address.sun_path)
        return -1;
    std::strcpy(address.sun_path, path);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the Windows-side runner left, if anything.
std::string windowsStatus(const char* statusFile) {
    std::ifstream in(statusFile);
    std::string text;
    std::getline(in, text);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: talvern-tool-console <socket> <status file> <program> "
                             "<argv0> [argument...]\n");
        return 2;
    }
    const int report = connectTo(argv[1]);
    if (report < 0)
        return 2;

    // The helper stays until the tool has ended, to say how.
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGQUIT, SIG_IGN);
    std::signal(SIGTTOU, SIG_IGN);

    // The child tells through this pipe why it could not start the tool; a
    // successful exec closes it unwritten.
    int failure[2];
    if (::pipe2(failure, O_CLOEXEC) != 0)
        return 2;
    const pid_t tool = ::fork();
    if (tool == 0) {
        ::setpgid(0, 0);
        if (::isatty(STDIN_FILENO))
            ::tcsetpgrp(STDIN_FILENO, ::getpid());
        for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTTOU})
            std::signal(sig, SIG_DFL);
        ::execv(argv[3], argv + 4);
        const int error = errno;
        (void)!::write(failure[1], &error, sizeof error);
        ::_exit(127);
    }
    if (tool < 0)
        return 2;
    ::setpgid(tool, tool);
    toolGroup = tool;
    std::signal(SIGHUP, handOnHangup);
    ::close(failure[1]);
    int execError = 0;
    const bool failed = ::read(failure[0], &execError, sizeof execError) == sizeof execError;
    ::close(failure[0]);

    int status = 0;
    while (::waitpid(tool, &status, 0) < 0 && errno == EINTR) {
    }
    char line[512];
    const std::string windows = windowsStatus(argv[2]);
    if (failed)
        std::snprintf(line, sizeof line, "error %d\n", execError);
    else if (WIFSIGNALED(status))
        std::snprintf(line, sizeof line, "signal %d\n", WTERMSIG(status));
    else if (!windows.empty())
        std::snprintf(line, sizeof line, "windows %s\n", windows.c_str());
    else
        std::snprintf(line, sizeof line, "exit %d\n", WEXITSTATUS(status));
    const ssize_t written = ::write(report, line, std::strlen(line));
    ::close(report);
    return written > 0 ? 0 : 2;
}

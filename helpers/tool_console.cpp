// Runs the download tool inside a terminal window of its own and carries its
// end back to the program, the Linux counterpart of the tool's console window
// on Windows. The program starts the terminal with this helper in it:
//
//     talvern-tool-console <socket>
//
// Nothing else passes through the terminal: some terminals parse their
// command line again as a shell would, or change bytes that are not UTF-8.
// The helper connects to the program's socket and fetches the program to
// run, its words, its folder and the window's title there (platform/process/ToolReport.h has the
// conversation). Without that connection it runs nothing: the program has then given up on this
// terminal.
//
// The tool runs as the terminal's foreground process group, so that the keys
// typed into the window (ESC) reach it. Its process is made first and held
// back until the program has said that it watches it; so the program learns
// of the tool's end even when this helper is killed with the window.
#include "platform/process/LocalSocket_posix.h"
#include "platform/process/ToolReport_posix.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace talvern;

namespace {

volatile pid_t toolGroup = 0;

// What a terminal sends the processes in it: its closing, Ctrl+C, Ctrl+\,
// output from the background, a reader gone.
constexpr int kTerminalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTTOU, SIGPIPE};

// Closing the window hangs the terminal up; the kernel tells only the
// session's leader, this helper, which hands it on to the tool.
void handOnHangup(int) {
    if (toolGroup > 0)
        ::kill(-toolGroup, SIGHUP);
}

void setTitle(const std::string& title) {
    if (!::isatty(STDOUT_FILENO))
        return;
    const std::string osc = toolreport::titleSequence(title);
    (void)!::write(STDOUT_FILENO, osc.data(), osc.size());
}

toolreport::End startError(int error) {
    toolreport::End end;
    end.kind = toolreport::End::Kind::StartError;
    end.value = error;
    return end;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvern-tool-console <socket>\n");
        return 2;
    }
    const int report = localsocket::connectTo(argv[1]);
    if (report < 0)
        return 2;
    auto request = toolreport::receiveRequest(report);
    if (!request)
        return 2;
    setTitle(request->title);
    if (::chdir(request->folder.c_str()) != 0)
        return toolreport::reportEnd(report, startError(errno)) ? 0 : 2;

    // The helper stays until the tool has ended, to say how; the tool gets
    // what the terminal sends.
    for (int sig : kTerminalSignals)
        std::signal(sig, SIG_IGN);

    // go: the program watches the tool now. failure: why the tool could not
    // start; a successful exec closes it unwritten.
    int go[2], failure[2];
    if (::pipe2(go, O_CLOEXEC) != 0 || ::pipe2(failure, O_CLOEXEC) != 0)
        return toolreport::reportEnd(report, startError(errno)) ? 0 : 2;
    std::vector<char*> words;
    for (std::string& word : request->words)
        words.push_back(word.data());
    words.push_back(nullptr);

    const pid_t tool = ::fork();
    if (tool == 0) {
        ::setpgid(0, 0);
        if (::isatty(STDIN_FILENO))
            ::tcsetpgrp(STDIN_FILENO, ::getpid());
        for (int sig : kTerminalSignals)
            std::signal(sig, SIG_DFL);
        char started = 0;
        if (::read(go[0], &started, 1) != 1)
            ::_exit(127); // the helper is gone before the program watched: run nothing
        ::execv(request->program.c_str(), words.data());
        const int error = errno;
        (void)!::write(failure[1], &error, sizeof error);
        ::_exit(127);
    }
    if (tool < 0)
        return toolreport::reportEnd(report, startError(errno)) ? 0 : 2;
    ::setpgid(tool, tool);
    toolGroup = tool;
    std::signal(SIGHUP, handOnHangup);
    ::close(go[0]);
    ::close(failure[1]);

    const bool watched = toolreport::reportPid(report, tool) && toolreport::awaitWatching(report);
    if (watched)
        (void)!::write(go[1], "1", 1);
    ::close(go[1]);
    int execError = 0;
    const bool failed = ::read(failure[0], &execError, sizeof execError) == sizeof execError;
    ::close(failure[0]);

    int status = 0;
    while (::waitpid(tool, &status, 0) < 0 && errno == EINTR) {
    }
    if (!watched)
        return 2;
    const toolreport::End end =
        failed ? startError(execError) : toolreport::endOfWaitStatus(status);
    return toolreport::reportEnd(report, end) ? 0 : 2;
}

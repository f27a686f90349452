#include "platform/process/TerminalRun_posix.h"

#include "platform/process/LocalSocket_posix.h"
#include "platform/process/Programs_posix.h"
#include "platform/process/Spawn_posix.h"
#include "platform/process/Terminals_posix.h"
#include "platform/process/ToolProcess.h"
#include "platform/process/ToolReport_posix.h"

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvern::terminalrun {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

milliseconds callDeadline{10000};

// A descriptor that becomes readable when the process ends; -1 where the
// kernel has none.
int pidfdOf(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

void awaitEndOf(pid_t pid, int pidfd) {
    if (pidfd >= 0) {
        pollfd end{pidfd, POLLIN, 0};
        while (::poll(&end, 1, -1) < 0 && errno == EINTR) {
        }
        return;
    }
    while (::kill(pid, 0) == 0 || errno == EPERM)
        ::usleep(100 * 1000);
}

struct Launch {
    pid_t launcher = -1;
    bool running = false; // the launcher has not ended yet
    int connection = -1;  // our helper, once it has called
};

// Launches one terminal with our helper in it and waits for the helper's call.
Launch awaitCall(const std::string& terminal, const std::string& console,
                 const std::string& socketPath) {
    Launch launch;
    const int listener = localsocket::listenAt(socketPath);
    if (listener < 0)
        return launch;
    const Clock::time_point deadline = Clock::now() + callDeadline;
    int error = 0;
    launch.launcher =
        spawn::alone(terminal, terminals::commandLine(terminal, console, socketPath), true, error);
    launch.running = launch.launcher > 0;
    while (launch.launcher > 0) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd call{listener, POLLIN, 0};
        if (::poll(&call, 1, static_cast<int>(std::min<long long>(left, 100))) > 0) {
            launch.connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (launch.connection >= 0)
                break;
        }
        int status = 0;
        if (launch.running && ::waitpid(launch.launcher, &status, WNOHANG) == launch.launcher) {
            launch.running = false;
            if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                break; // it failed: no window will come
        }
    }
    // From now on a helper that calls finds no one, and runs nothing.
    ::close(listener);
    ::unlink(socketPath.c_str());
    return launch;
}

// The conversation with our helper, until the tool's process has ended.
// nullopt when the helper could not even be given the request.
std::optional<std::int32_t> talk(int connection, const toolreport::Request& request,
                                 std::string& errorText) {
    if (!toolreport::sendRequest(connection, request))
        return std::nullopt;
    pid_t tool = -1;
    int pidfd = -1;
    std::optional<std::int32_t> result;
    while (const auto report = toolreport::nextReport(connection)) {
        if (report->pid && tool < 0) {
            tool = *report->pid;
            // The helper holds the tool back, unreaped, until it hears this:
            // so the pid cannot name another process yet.
            pidfd = pidfdOf(tool);
            toolreport::confirmWatching(connection);
        } else if (report->end) {
            result = toolreport::resultOf(*report->end, errorText);
            break;
        } else {
            break;
        }
    }
    if (!result) {
        if (tool > 0) {
            // The helper went before the tool, with the window: the tool may run
            // on, and the run ends only with it.
            awaitEndOf(tool, pidfd);
            result = toolreport::kEndNotKnown;
        } else {
            errorText = toolreport::startErrorText(0); // the helper went before it started anything
            result = -1;
        }
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return result;
}

// A launcher whose helper has ended may keep its window open (a held xterm,
// a close prompt cancelled): the result does not wait for it, and it is
// awaited as it ends, never left a zombie.
void settle(const Launch& launch) {
    if (launch.running)
        spawn::awaitInTheBackground(launch.launcher);
}

} // namespace

std::optional<std::int32_t> run(const std::vector<std::string>& terminals,
                                const toolreport::Request& request,
                                const std::string& privateFolder, std::string& errorText) {
    const std::string helper = programs::helper("talvern-tool-console");
    // Named as the tool: a terminal that names its window after the program
    // it was given (konsole: "<folder> : <program>") shows the tool's name.
    const std::string console = privateFolder + "/" + kToolName;
    if (privateFolder.empty() || helper.empty() || ::symlink(helper.c_str(), console.c_str()) != 0)
        return std::nullopt;
    int attempt = 0;
    for (const std::string& terminal : terminals) {
        const std::string socketPath = privateFolder + "/call-" + std::to_string(++attempt);
        const Launch launch = awaitCall(terminal, console, socketPath);
        if (launch.connection < 0) {
            if (launch.running)
                spawn::retire(launch.launcher); // a window that would never run anything
            continue;
        }
        const auto result = talk(launch.connection, request, errorText);
        ::close(launch.connection);
        settle(launch);
        if (result)
            return result;
    }
    return std::nullopt;
}

void setCallDeadline(milliseconds deadline) {
    callDeadline = deadline;
}

} // namespace talvern::terminalrun

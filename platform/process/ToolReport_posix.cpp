/*
 * Carries the messages of ToolReport.h over a socket: each function writes or reads one message
 * with the shared encoders and parsers, and leaves the byte transport to localsocket.
 */
#include "platform/process/ToolReport_posix.h"

#include "platform/process/LocalSocket_posix.h"

#include <sys/wait.h>

namespace talvern::toolreport {

End endOfWaitStatus(int status) {
    End end;
    // Any status that is not a signal is read as an exit, through WEXITSTATUS.
    if (WIFSIGNALED(status)) {
        end.kind = End::Kind::Signal;
        end.value = WTERMSIG(status);
    } else {
        end.value = WEXITSTATUS(status);
    }
    return end;
}

bool sendRequest(int socket, const Request& request) {
    return localsocket::writeAll(socket, frame(encodeRequest(request)));
}

std::optional<Request> receiveRequest(int socket) {
    const auto header = localsocket::readLine(socket, kFrameHeaderLimit);
    // The header read is capped at kFrameHeaderLimit bytes, and the payload is read only after
    // frameSize has accepted its length, so at most kMaxRequest bytes.
    const auto size = header ? frameSize(*header) : std::nullopt;
    if (!size)
        return std::nullopt;
    const auto payload = localsocket::readExactly(socket, *size);
    return payload ? decodeRequest(*payload) : std::nullopt;
}

std::optional<Report> nextReport(int socket) {
    const auto line = localsocket::readLine(socket);
    if (!line)
        return std::nullopt;
    Report report;
    if (const auto pid = parsePidLine(*line))
        report.pid = static_cast<pid_t>(*pid);
    else if (const auto end = parseEndLine(*line))
        report.end = *end;
    else
        return std::nullopt;
    return report;
}

bool confirmWatching(int socket) {
    return localsocket::writeAll(socket, std::string(kWatching) + "\n");
}

bool reportPid(int socket, pid_t pid) {
    return localsocket::writeAll(socket, pidLine(pid));
}

bool awaitWatching(int socket) {
    // confirmWatching sends "ok\n", so this matches only when readLine gives the line without its
    // end.
    return localsocket::readLine(socket) == std::string(kWatching);
}

bool reportEnd(int socket, const End& end) {
    return localsocket::writeAll(socket, endLine(end));
}

} // namespace talvern::toolreport

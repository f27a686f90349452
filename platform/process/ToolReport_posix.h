#pragma once

#include "platform/process/ToolReport.h"

#include <optional>
#include <sys/types.h>

// The conversation of platform/process/ToolReport.h on the terminal helper's
// socket, one function for each message, for both sides. A peer that went
// away, or bytes that are no message, are an answer (false, nullopt), never
// a signal.
namespace talvern::toolreport {

// How a process ended, from its wait status: the one place where a wait
// status becomes an end, for the program and for the terminal helper alike.
End endOfWaitStatus(int status);

// The program's side.
bool sendRequest(int socket, const Request& request);
// What the helper says next: the pid of the tool's process, or how the tool
// ended (exactly one of them); nullopt when it says nothing more, or nothing
// the protocol knows.
struct Report {
    std::optional<pid_t> pid;
    std::optional<End> end;
};
std::optional<Report> nextReport(int socket);
// The program watches the tool's process now: the helper may let it run.
bool confirmWatching(int socket);

// The helper's side.
std::optional<Request> receiveRequest(int socket);
bool reportPid(int socket, pid_t pid);
// True once the program has said that it watches; false when it went away.
bool awaitWatching(int socket);
bool reportEnd(int socket, const End& end);

} // namespace talvern::toolreport

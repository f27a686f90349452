#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Starting and awaiting child processes on POSIX.
namespace talvern::spawn {

// Starts a program in a session of its own, with nothing to read from; with
// quiet, what it writes goes nowhere. Answers its pid, or -1 and the errno.
pid_t alone(const std::string& program, std::vector<std::string> words, bool quiet, int& error);

// The wait status of an ended child, or -1 when it cannot be awaited.
int waitFor(pid_t pid);

// Awaits a child that may run on for long on a thread of its own, which
// reaps it as it ends and touches nothing else.
void awaitInTheBackground(pid_t pid);

// Whether a child ended within this time; it is awaited if it did.
bool endedWithin(pid_t pid, int milliseconds);

// Ends a child that is no longer wanted, and its process group, and awaits
// it: first asked (SIGTERM), then told (SIGKILL).
void retire(pid_t pid);

} // namespace talvern::spawn

/*
 * Starts children with posix_spawn in a new session, with stdin from /dev/null. They are reaped by
 * a blocking wait, by polling, by a detached thread, or by a terminate-then-kill sequence. retire
 * relies on alone's setsid: the child leads its own process group, so -pid reaches what it started
 * there.
 */
#include "platform/process/Spawn_posix.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace talvern::spawn {

bool endedWithin(pid_t pid, int milliseconds) {
    // Polls every 20 ms: a 1000 ms limit checks 51 times, at 0, 20, … 1000 ms, before answering
    // false.
    for (int waited = 0;; waited += 20) {
        const pid_t done = ::waitpid(pid, nullptr, WNOHANG);
        // A waitpid error other than EINTR, such as a child already reaped, counts as ended.
        if (done == pid || (done < 0 && errno != EINTR))
            return true;
        if (waited >= milliseconds)
            return false;
        const timespec pause{0, 20 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

pid_t alone(const std::string& program, std::vector<std::string> words, bool quiet, int& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        // stderr duplicates the quiet stdout, so both go to /dev/null.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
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

void awaitInTheBackground(pid_t pid) {
    // Detached, the thread outlives its caller; its waitpid keeps the child from lingering as a
    // zombie.
    std::thread([pid]() { waitFor(pid); }).detach();
}

void retire(pid_t pid) {
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    if (endedWithin(pid, 1000))
        return;
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    waitFor(pid);
}

} // namespace talvern::spawn

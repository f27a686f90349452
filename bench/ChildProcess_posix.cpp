/*
 * Implements the benchmark's system helpers on POSIX through /proc, posix_spawn and a pipe.
 * runAndRead gives the child the pipe's write end as its standard output, then closes that end in
 * the parent, so fgets meets end of file once the child has exited. Each line is stamped with the
 * time fgets returned it. Any failure in setting up ends the benchmark with exit code 2.
 */
#include "ChildProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

std::string selfPath() {
    char self[4096] = "";
    // readlink writes no terminator; the zeroed buffer and the one byte held back leave one after
    // the path.
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        std::exit(2);
    return self;
}

std::vector<Line> runAndRead(const std::string& program, const std::string& argument) {
    int out[2];
    if (::pipe(out) != 0)
        std::exit(2);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                    nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args, environ) != 0)
        std::exit(2);
    ::close(out[1]);
    FILE* in = ::fdopen(out[0], "r");
    std::vector<Line> lines;
    char text[256];
    // A line longer than 255 bytes arrives as several entries, each with its own time.
    while (std::fgets(text, sizeof text, in))
        lines.push_back(
            {text,
             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()});
    std::fclose(in);
    ::waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
    return lines;
}

long peakKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

std::string enterScratchFolder() {
    char folder[] = "/tmp/talvern-bench-XXXXXX";
    if (!::mkdtemp(folder) || ::chdir(folder) != 0)
        std::exit(2);
    return folder;
}

void removeFolder(const std::string& folder) {
    if (::chdir("/") != 0 || std::system(("rm -rf " + folder).c_str()) != 0)
        std::exit(2);
}

} // namespace bench

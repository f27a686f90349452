/* Preloaded into a process that saves settings: logs the steps that make a
 * save durable, one a line, to the file DURABILITY_LOG names:
 *     fsync <path>            what the descriptor was open on (a file or a folder)
 *     rename <from> <to>
 * A crash (a power cut, not just a killed process) keeps only what was
 * flushed: a save is durable when its temporary file was flushed before the
 * rename, and the folder after it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void note(const char* what, const char* a, const char* b) {
    const char* log = getenv("DURABILITY_LOG");
    if (!log)
        return;
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char line[3 * PATH_MAX];
    const int n = snprintf(line, sizeof line, "%s %s%s%s\n", what, a, b ? " " : "", b ? b : "");
    if (n > 0)
        (void)!write(fd, line, (size_t)n);
    close(fd);
}

static void noteDescriptor(int fd) {
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = '\0';
    note("fsync", path, NULL);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    noteDescriptor(fd);
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    noteDescriptor(fd);
    return real(fd);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const int result = real(from, to);
    if (result == 0)
        note("rename", from, to);
    return result;
}

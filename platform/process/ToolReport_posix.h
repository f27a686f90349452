#pragma once

#include "platform/process/ToolReport.h"

#include <sys/wait.h>

namespace talvern::toolreport {

// How a process ended, from its wait status: the one place where a wait
// status becomes an end, for the program and for the terminal helper alike.
inline End endOfWaitStatus(int status) {
    End end;
    if (WIFSIGNALED(status)) {
        end.kind = End::Kind::Signal;
        end.value = WTERMSIG(status);
    } else {
        end.value = WEXITSTATUS(status);
    }
    return end;
}

} // namespace talvern::toolreport

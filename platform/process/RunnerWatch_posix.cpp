#include "platform/process/RunnerWatch_posix.h"

#include "platform/process/ToolReport.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvern {

RunnerWatch::RunnerWatch(const std::string& folder) : folder_(folder) {
    const std::string alive = folder + "/" + toolreport::kRunnerAlive;
    const std::string go = folder + "/" + toolreport::kRunnerGo;
    if (folder.empty()) {
        error_ = ENOENT;
        return;
    }
    if (::mkfifo(alive.c_str(), 0600) != 0 || ::mkfifo(go.c_str(), 0600) != 0) {
        error_ = errno;
        return;
    }
    // Ours stay open from now on: the runner's open for writing finds a
    // reader, and go keeps its byte for the runner.
    alive_ = ::open(alive.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    go_ = ::open(go.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (alive_ < 0 || go_ < 0 || ::write(go_, "1", 1) != 1)
        error_ = errno != 0 ? errno : EIO;
}

RunnerWatch::~RunnerWatch() {
    for (int fd : {alive_, go_})
        if (fd >= 0)
            ::close(fd);
}

std::int32_t RunnerWatch::settle(std::int32_t chainResult, std::string& errorText) {
    // The byte is read by one side only: by the runner, which then holds
    // alive already, or here, which closes the door.
    char leave = 0;
    const bool taken = ::read(go_, &leave, 1) != 1;
    ::close(go_);
    go_ = -1;
    if (!taken)
        return chainResult;
    pollfd hangUp{alive_, POLLIN, 0};
    for (;;) {
        if (::poll(&hangUp, 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        char drained[64];
        if (::read(alive_, drained, sizeof drained) == 0 || (hangUp.revents & POLLHUP))
            break;
    }
    std::ifstream status(folder_ + "/" + toolreport::kRunnerStatus);
    std::string line;
    if (!std::getline(status, line) || line.empty()) {
        errorText.clear();
        return toolreport::kEndNotKnown;
    }
    return toolreport::resultOfStatusLine(line, errorText);
}

} // namespace talvern

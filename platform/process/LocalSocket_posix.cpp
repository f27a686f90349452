/*
 * Sets up the Unix stream socket shared by the program and its terminal helper, and moves bytes
 * over it whole. listenAt and connectTo share one setup: it copies the path into a sockaddr_un,
 * creates the socket, then applies either bind-plus-listen or connect. The reader and writer loops
 * retry after EINTR and keep going until the request is met. A closed peer or an error comes back
 * as false or nullopt.
 */
#include "platform/process/LocalSocket_posix.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace talvern::localsocket {

namespace {

// A socket, and the address of the path, for bind() or connect() (which
// answers non-zero for failure); -1 when any of it fails.
template <class Use> int socketAt(const std::string& path, Use use) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its terminating NUL must both fit in sun_path, so a path as long as the array
    // is refused rather than cut short.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (use(fd, reinterpret_cast<sockaddr*>(&address), socklen_t(sizeof address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int listenAt(const std::string& path) {
    return socketAt(path, [](int fd, const sockaddr* address, socklen_t size) {
        // A backlog of one is enough for the single helper expected to call in.
        return ::bind(fd, address, size) != 0 || ::listen(fd, 1) != 0 ? -1 : 0;
    });
}

int connectTo(const std::string& path) {
    return socketAt(path, ::connect);
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a vanished peer an EPIPE failure instead of a SIGPIPE.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> readLine(int fd, std::size_t limit) {
    std::string line;
    for (;;) {
        char c;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        if (c == '\n')
            return line;
        // A line of exactly limit bytes is still accepted; only a further byte before the newline
        // fails it.
        if (line.size() == limit)
            return std::nullopt;
        line += c;
    }
}

std::optional<std::string> readExactly(int fd, std::size_t count) {
    // Filled in place; a stream that ends early discards what arrived.
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, bytes.data() + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

} // namespace talvern::localsocket

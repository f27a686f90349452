#include "platform/files/FileProbe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvern {

FileProbe probeFile(const std::string& name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {FileKind::Missing, 0};
    // O_NONBLOCK: should the name have become a pipe since, the open returns
    // at once instead of waiting for a writer; what was opened is checked again.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {FileKind::Unreadable, 0};
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return plain ? FileProbe{FileKind::Plain, static_cast<std::int64_t>(st.st_size)}
                 : FileProbe{FileKind::Missing, 0};
}

} // namespace talvern

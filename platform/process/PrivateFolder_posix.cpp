/*
 * Creates a per-run folder with mkdtemp, named from a fixed stem, the process id and a random
 * suffix. The folder is removed with its files when the object is destroyed. The first path() call
 * in the process first sweeps the temporary folder, removing same-stem folders owned by this user
 * whose pid no longer runs. Removal reaches one level deep: the folder's entries are unlinked,
 * then the folder itself.
 */
#include "platform/process/PrivateFolder_posix.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace talvern {

namespace {

const char kStem[] = "talvern-tool-";

bool plainPath(const std::string& path) {
    for (char c : path)
        if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("/._-", c))
            return false;
    return !path.empty();
}

// TMPDIR where it is plain and short enough for a socket's path, else /tmp.
std::string temporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp && *tmp ? tmp : "";
    // A TMPDIR with other characters, or of 60 bytes or more, falls back to /tmp.
    return plainPath(folder) && folder.size() < 60 ? folder : "/tmp";
}

void removeWithContents(const std::string& folder) {
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ::unlink((folder + "/" + entry->d_name).c_str());
        ::closedir(dir);
    }
    ::rmdir(folder.c_str());
}

} // namespace

PrivateFolder::PrivateFolder() = default;

const std::string& PrivateFolder::path() {
    if (made_)
        return path_;
    made_ = true;
    // The static initializer runs clearAbandoned once per process, at the first path() of any
    // instance.
    static const bool cleared = (clearAbandoned(), true); // once, at the first
    (void)cleared;
    std::string pattern = temporaryFolder() + "/" + kStem + std::to_string(::getpid()) + "-XXXXXX";
    // mkdtemp makes the folder mode 0700. On failure path_ stays empty and is never retried, since
    // made_ is already set.
    if (::mkdtemp(pattern.data()))
        path_ = pattern;
    return path_;
}

PrivateFolder::~PrivateFolder() {
    if (!path_.empty())
        removeWithContents(path_);
}

void PrivateFolder::clearAbandoned() {
    const std::string folder = temporaryFolder();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, kStem, sizeof kStem - 1) != 0)
            continue;
        char* end = nullptr;
        const long pid = std::strtol(name + sizeof kStem - 1, &end, 10);
        // The pid must be followed by '-'. Folders carrying our own pid are skipped, so this run's
        // folders survive.
        if (pid <= 0 || *end != '-' || pid == ::getpid())
            continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // Only ESRCH proves the process gone; EPERM means it still runs under another user.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            removeWithContents(path);
    }
    ::closedir(dir);
}

} // namespace talvern

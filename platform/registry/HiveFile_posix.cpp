#include "platform/registry/HiveFile_posix.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <pwd.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace talvern::hivefile {

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Root, making a file or folder in another user's folder, hands it to that
// user: root's first start with a user's HOME must not leave the user a
// folder or file of root's that the user's own start cannot write.
void giveToFolderOwner(int fd, const std::string& folder) {
    struct stat st {};
    if (::geteuid() == 0 && ::stat(folder.c_str(), &st) == 0 && st.st_uid != 0)
        (void)!::fchown(fd, st.st_uid, st.st_gid);
}

bool makeFolders(const std::string& folder) {
    if (isFolder(folder))
        return true;
    if (folder == "/" || folder == "." || !makeFolders(folderOf(folder)))
        return false;
    if (::mkdir(folder.c_str(), 0777) != 0)
        return errno == EEXIST;
    const int made = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (made >= 0) {
        giveToFolderOwner(made, folderOf(folder));
        ::close(made);
    }
    return true;
}

std::string reasonOf(int error) {
    return std::strerror(error);
}

std::string sayProblem(const std::string& sentence) {
    std::fprintf(stderr, "%s\n", sentence.c_str());
    return sentence;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Still the file that was read: nobody saved over it or edited it since.
bool unchangedSince(const Snapshot& read, const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return !read.existed && errno == ENOENT;
    return read.existed && st.st_dev == read.device && st.st_ino == read.inode &&
           st.st_size == read.size && sameTime(st.st_mtim, read.modified) &&
           sameTime(st.st_ctim, read.changed);
}

// The largest pid the kernel hands out.
long largestPid() {
    static const long largest = []() {
        long value = 0;
        if (FILE* file = std::fopen("/proc/sys/kernel/pid_max", "re")) {
            if (std::fscanf(file, "%ld", &value) != 1)
                value = 0;
            std::fclose(file);
        }
        return value > 0 ? value : 4194304L; // the kernel's own limit
    }();
    return largest;
}

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A temporary file of a writer, exactly as openTemporary() names it:
// "<name>.tmp.<pid>-<six letters or digits>", the pid in plain decimal and
// one the kernel can hand out. Answers the writer's pid, or 0 for any other
// name: another program's file that merely looks alike stays.
long writerOf(const std::string& entry, const std::string& prefix) {
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const std::string rest = entry.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || dash > 10 || rest[0] == '0' ||
        rest.size() != dash + 7)
        return 0;
    long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9')
            return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    for (std::size_t i = dash + 1; i < rest.size(); ++i)
        if (!isAsciiAlnum(rest[i]))
            return 0;
    return pid <= largestPid() ? pid : 0;
}

// Whether a writer's temporary file was left by a writer of this user that
// has died: only such a file is ever removed.
bool leftByDeadWriter(const std::string& folder, const std::string& entry,
                      const std::string& prefix) {
    const long pid = writerOf(entry, prefix);
    if (pid <= 0 || pid == ::getpid())
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
        return false;
    struct stat st {};
    return ::lstat((folder + "/" + entry).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid();
}

const char* const kAccessAcl = "system.posix_acl_access";

// The file's extended attributes onto its successor: its access ACL (who
// besides owner and group may read or write it) above all. Where the file has
// no ACL, the successor gets none either, though the folder's default ACL
// gave it one: a save never widens or narrows who may use the file. Other
// attributes that this user may not set (the system's own) are the system's
// to give. False, with the reason, when the ACL cannot be kept.
bool keepAttributes(const std::string& from, int to, std::string& why) {
    std::string names;
    for (;;) {
        const ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP)
                return true; // a file system without them
            why = reasonOf(errno);
            return false;
        }
        names.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::listxattr(from.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) {
            why = reasonOf(errno);
            return false;
        }
    }
    bool hasAcl = false;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        std::string value;
        ssize_t size = ::getxattr(from.c_str(), name.c_str(), nullptr, 0);
        if (size >= 0) {
            value.resize(static_cast<std::size_t>(size));
            size = ::getxattr(from.c_str(), name.c_str(), value.data(), value.size());
        }
        const bool acl = name == kAccessAcl;
        hasAcl = hasAcl || acl;
        if (size >= 0 &&
            ::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(size), 0) == 0)
            continue;
        if (acl) {
            why = reasonOf(errno);
            return false;
        }
    }
    if (!hasAcl && ::fremovexattr(to, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP) {
        why = reasonOf(errno);
        return false;
    }
    return true;
}

} // namespace

std::string location() {
    std::string configured;
    if (const char* path = std::getenv("TALVERN_REGISTRY"); path && *path) {
        configured = path;
    } else {
        std::string config;
        if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
            config = xdg;
        } else {
            const char* home = std::getenv("HOME");
            if (!(home && *home))
                if (const passwd* user = ::getpwuid(::getuid()))
                    home = user->pw_dir;
            config = std::string(home ? home : "") + "/.config";
        }
        configured = config + "/talvern/registry.reg";
    }
    // Made absolute the first time, at the program's start: a relative path
    // must not follow the current folder, which follows the file list.
    static std::map<std::string, std::string> absolute;
    auto [at, added] = absolute.emplace(configured, configured);
    if (added && configured[0] != '/') {
        char folder[4096];
        if (::getcwd(folder, sizeof folder))
            at->second = std::string(folder) + "/" + configured;
    }
    return at->second;
}

std::string writeTarget(const std::string& start) {
    std::string path = start;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0)
            return path;
        const std::string next(target, static_cast<std::size_t>(length));
        path = next[0] == '/' ? next : folderOf(path) + "/" + next;
    }
    return path;
}

std::optional<Snapshot> read(const std::string& path, std::string& problem) {
    const std::string file = "Die Einstellungsdatei " + path;
    Snapshot snapshot;
    // Without waiting: a FIFO would block the open, a terminal take control.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return snapshot; // no file yet: an empty hive
        problem = sayProblem(file + " kann nicht gelesen werden (" + reasonOf(errno) + ").");
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem = sayProblem(file + " ist keine gewöhnliche Datei und wird nicht gelesen.");
        return std::nullopt;
    }
    snapshot.existed = true;
    snapshot.device = st.st_dev;
    snapshot.inode = st.st_ino;
    snapshot.size = st.st_size;
    snapshot.modified = st.st_mtim;
    snapshot.changed = st.st_ctim;
    // Whatever the size said: no more than the limit and one byte is read.
    std::string text;
    text.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), hive::kMaxSize + 1));
    char buffer[65536];
    ssize_t n = 0;
    while (text.size() <= hive::kMaxSize) {
        n = ::read(fd, buffer, std::min(sizeof buffer, hive::kMaxSize + 1 - text.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    const int readError = errno;
    ::close(fd);
    if (n < 0) {
        problem = sayProblem(file + " kann nicht gelesen werden (" + reasonOf(readError) + ").");
        return std::nullopt;
    }
    if (text.size() > hive::kMaxSize) {
        problem = sayProblem(file + " wird nicht gelesen: sie ist größer als 16 MiB.");
        return std::nullopt;
    }
    hive::ParseError error;
    auto parsed = hive::parse(text, error);
    if (!parsed) {
        std::fprintf(stderr, "%s:%d: %s; the file is left as it is\n", path.c_str(), error.line,
                     error.what.c_str());
        problem = file + " ist beschädigt, Zeile " + std::to_string(error.line) + ": " +
                  error.what + ". Sie bleibt, wie sie ist.";
        return std::nullopt;
    }
    snapshot.hive = std::move(*parsed);
    return snapshot;
}

std::string writeProblem(const std::string& path) {
    const std::string target = writeTarget(path);
    const auto cannot = [&](const std::string& why) {
        return "Die Einstellungsdatei " + path + " kann nicht geschrieben werden (" + why + ").";
    };
    const auto deniedOr = [](int fallback) { return reasonOf(errno != 0 ? errno : fallback); };
    struct stat st {};
    errno = 0;
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return cannot("sie ist keine gewöhnliche Datei");
        if (::access(target.c_str(), W_OK) != 0 || ::access(folderOf(target).c_str(), W_OK) != 0)
            return cannot(deniedOr(EACCES));
        return {};
    }
    if (errno != ENOENT)
        return cannot(reasonOf(errno)); // a folder above it that cannot be entered
    std::string folder = folderOf(target);
    while (!isFolder(folder)) {
        if (::access(folder.c_str(), F_OK) == 0 || folder == "/" || folder == ".")
            return cannot(reasonOf(ENOTDIR)); // something that is no folder stands in the way
        if (errno != ENOENT)
            return cannot(reasonOf(errno));
        folder = folderOf(folder);
    }
    return ::access(folder.c_str(), W_OK) == 0 ? std::string() : cannot(deniedOr(EACCES));
}

Save::Save(std::string path) : path_(std::move(path)), target_(writeTarget(path_)) {
    // A file-size limit would end the program in the middle of a save; with
    // the signal ignored the write fails instead, and is reported as failed.
    static const bool sizeLimitIsAFailedWrite = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)sizeLimitIsAFailedWrite;
}

Save::~Save() {
    discardTemporary();
    if (lock_ >= 0)
        ::close(lock_);
}

bool Save::openLock(std::string& problem) {
    if (lock_ >= 0)
        return true;
    if (!makeFolders(folderOf(target_))) {
        problem = sayProblem("Der Ordner der Einstellungsdatei " + path_ +
                             " kann nicht angelegt werden (" + reasonOf(errno) + ").");
        return false;
    }
    // Nothing is made beside what is no settings file (a link to a device).
    struct stat file {};
    if (::lstat(target_.c_str(), &file) == 0 && !S_ISREG(file.st_mode)) {
        problem = sayProblem("Die Einstellungsdatei " + path_ +
                             " kann nicht geschrieben werden (sie ist keine gewöhnliche Datei).");
        return false;
    }
    // Beside the file's real place, so that every writer, by whatever name it
    // reaches the file, takes the same lock. A lock file made by another user
    // with fewer rights locks all the same when it can only be read.
    const std::string lockPath = target_ + ".lock";
    const int flags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    lock_ = ::open(lockPath.c_str(), O_RDWR | flags, 0666);
    if (lock_ < 0 && errno == EACCES)
        lock_ = ::open(lockPath.c_str(), O_RDONLY | flags, 0666);
    struct stat st {};
    if (lock_ >= 0 && (::fstat(lock_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(lock_);
        lock_ = -1;
        errno = EINVAL;
    }
    if (lock_ < 0) {
        problem = sayProblem("Die Sperrdatei " + lockPath + " kann nicht geöffnet werden (" +
                             reasonOf(errno) + ").");
        return false;
    }
    // The lock file follows the settings file: a group that shares the one
    // shares the other. Made by root for a file yet to come, it is the folder
    // owner's, as the file will be.
    if (st.st_uid == ::geteuid() && ::stat(target_.c_str(), &file) == 0 && S_ISREG(file.st_mode)) {
        (void)!::fchown(lock_, ::geteuid() == 0 ? file.st_uid : uid_t(-1), file.st_gid);
        ::fchmod(lock_, file.st_mode & 0666);
    } else if (st.st_uid == ::geteuid()) {
        giveToFolderOwner(lock_, folderOf(target_));
    }
    return true;
}

bool Save::openTemporary(std::string& problem) {
    if (temporary_ >= 0)
        return true;
    static std::mt19937 random{std::random_device{}()};
    const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100 && temporary_ < 0; ++attempt) {
        std::string name = target_ + ".tmp." + std::to_string(::getpid()) + "-";
        for (int i = 0; i < 6; ++i)
            name += letters[random() % (sizeof letters - 1)];
        // 0666: the umask decides for a new file, as for any file the user makes.
        temporary_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (temporary_ >= 0)
            temporaryPath_ = name;
        else if (errno != EEXIST)
            break;
    }
    if (temporary_ < 0) {
        problem = sayProblem("Die Einstellungsdatei " + path_ + " kann nicht geschrieben werden (" +
                             reasonOf(errno) + ").");
        return false;
    }
    return true;
}

void Save::discardTemporary() {
    if (temporary_ >= 0)
        ::close(temporary_);
    temporary_ = -1;
    if (!temporaryPath_.empty())
        ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
}

bool Save::prepare(std::size_t bytes, std::string& problem) {
    if (!openLock(problem) || !openTemporary(problem))
        return false;
    const int error = ::posix_fallocate(temporary_, 0, static_cast<off_t>(bytes));
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
        discardTemporary();
        problem = sayProblem("Die Einstellungsdatei " + path_ + " kann nicht geschrieben werden (" +
                             reasonOf(error) + ").");
        return false;
    }
    return true;
}

bool Save::commit(const Snapshot& read, const hive::Hive& hive,
                  const std::function<bool(hive::Hive&)>& replay, std::string& problem) {
    if (!openLock(problem))
        return false;
    while (::flock(lock_, LOCK_EX) != 0)
        if (errno != EINTR) {
            problem = sayProblem("Die Einstellungsdatei " + path_ +
                                 " kann nicht gesperrt werden (" + reasonOf(errno) + ").");
            return false;
        }
    const auto fail = [&](const std::string& why) {
        discardTemporary();
        problem = sayProblem("Die Einstellungsdatei " + path_ + " kann nicht geschrieben werden (" +
                             why + ").");
        ::flock(lock_, LOCK_UN);
        return false;
    };

    // What dead writers left; never another program's file, nor a living writer's.
    const std::string folder = folderOf(target_);
    const std::string prefix = nameOf(target_) + ".tmp.";
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (leftByDeadWriter(folder, entry->d_name, prefix))
                ::unlink((folder + "/" + entry->d_name).c_str());
        ::closedir(dir);
    }

    struct stat file {};
    const bool exists = ::lstat(target_.c_str(), &file) == 0;
    if (exists && !S_ISREG(file.st_mode))
        return fail("sie ist keine gewöhnliche Datei");

    std::string text;
    if (unchangedSince(read, target_)) {
        text = hive::render(hive);
    } else {
        // Another writer saved in between: its save stays, ours goes on top.
        std::string why;
        auto fresh = hivefile::read(target_, why);
        if (!fresh)
            return fail(why);
        if (!replay(fresh->hive))
            return fail("der Schlüssel wurde inzwischen entfernt");
        text = hive::render(fresh->hive);
    }
    if (!openTemporary(problem)) {
        ::flock(lock_, LOCK_UN);
        return false;
    }
    if (exists) {
        // Root keeps the user's file the user's; others keep at least the group.
        if (::fchown(temporary_, ::geteuid() == 0 ? file.st_uid : uid_t(-1), file.st_gid) != 0 &&
            ::geteuid() == 0)
            return fail(reasonOf(errno));
        std::string why;
        if (!keepAttributes(target_, temporary_, why))
            return fail(why);
        ::fchmod(temporary_, file.st_mode & 07777);
    } else {
        giveToFolderOwner(temporary_, folder);
    }
    // Over the room made by prepare(), then cut to size: a full disk fails here.
    if (::lseek(temporary_, 0, SEEK_SET) != 0 || !writeAll(temporary_, text) ||
        ::ftruncate(temporary_, static_cast<off_t>(text.size())) != 0 || ::fsync(temporary_) != 0)
        return fail(reasonOf(errno));
    if (::close(temporary_) != 0) {
        temporary_ = -1;
        return fail(reasonOf(errno));
    }
    temporary_ = -1;
    if (::rename(temporaryPath_.c_str(), target_.c_str()) != 0)
        return fail(reasonOf(errno));
    temporaryPath_.clear();
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    ::flock(lock_, LOCK_UN);
    return true;
}

} // namespace talvern::hivefile

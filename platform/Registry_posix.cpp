// The registry on POSIX: one hive file of the user's, in the text form of
// registry exports (see Hive.h). As under Wine, the machine branch lives in
// the user's own hive.
//
// Writes never tear: the whole hive goes to a temporary file beside it, is
// flushed, and is renamed over the old one. A registry object that writes
// holds an advisory lock (the file "<hive>.lock") from its first write until
// it closes its key, and renames its temporary file only then, so that the
// values one object writes land together or not at all, and copies of the
// program that write at the same time take turns. A hive that cannot be parsed
// is never overwritten: opening it fails, and standard error names the line.

#include "platform/Hive.h"
#include "platform/Registry.h"

#include "platform/Exceptions.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvern {

std::string hive::location() {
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

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Full access: the hive and its folder can be written; while the hive does not
// exist, the nearest folder there is can be written, so that it can be made.
bool canWrite(const std::string& hive) {
    if (::access(hive.c_str(), F_OK) == 0)
        return ::access(hive.c_str(), W_OK) == 0 && ::access(folderOf(hive).c_str(), W_OK) == 0;
    std::string folder = folderOf(hive);
    while (!isFolder(folder)) {
        if (::access(folder.c_str(), F_OK) == 0 || folder == "/" || folder == ".")
            return false; // something that is not a folder stands in the way
        folder = folderOf(folder);
    }
    return ::access(folder.c_str(), W_OK) == 0;
}

bool makeFolders(const std::string& folder) {
    if (isFolder(folder))
        return true;
    if (!makeFolders(folderOf(folder)))
        return false;
    return ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

bool readFile(const std::string& path, std::string& text) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT; // no hive yet: an empty one
    char buffer[8192];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return n == 0;
}

// Reads and parses the hive; when that fails, says why in a sentence for the
// user (and on standard error) and answers nothing.
std::optional<hive::Hive> loadHive(const std::string& path, std::string& problem) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) > hive::kMaxSize) {
        problem =
            "Die Einstellungsdatei " + path + " wird nicht gelesen: sie ist größer als 16 MiB.";
        std::fprintf(stderr, "%s\n", problem.c_str());
        return std::nullopt;
    }
    std::string text;
    if (!readFile(path, text)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
        problem = "Die Einstellungsdatei " + path + " kann nicht gelesen werden (" +
                  std::strerror(errno) + ").";
        return std::nullopt;
    }
    hive::ParseError error;
    auto loaded = hive::parse(text, error);
    if (!loaded) {
        std::fprintf(stderr, "%s:%d: %s; the file is left as it is\n", path.c_str(), error.line,
                     error.what.c_str());
        problem = "Die Einstellungsdatei " + path + " ist beschädigt, Zeile " +
                  std::to_string(error.line) + ": " + error.what + ". Sie bleibt, wie sie ist.";
    }
    return loaded;
}

// Where a save lands: through symbolic links onto their target (which may
// not exist yet), so that a linked settings file stays linked.
std::string writeTarget(std::string path) {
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

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string rootName(RootKey root) {
    return root == RootKey::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

} // namespace

struct TRegistry::Impl {
    RootKey root = RootKey::CurrentUser;
    std::string current; // full path of the open key; empty when none is open
    const std::string path = hive::location();
    std::string problem; // why the last open failed, for the user

    // While writing: the lock, the hive as it will be, and its one temporary
    // file, rewritten at each write and renamed over the hive at the end.
    int lockFd = -1;
    std::optional<hive::Hive> staged;
    std::string tempPath;
    int tempFd = -1;
    bool tempWhole = false; // the temporary file holds the staged hive, flushed

    std::string fullPath(const std::string& key) const {
        std::string joined;
        if (!key.empty() && key[0] != '\\' && !current.empty())
            joined = current;
        else
            joined = rootName(root);
        std::size_t from = 0;
        while (from <= key.size()) {
            auto to = key.find('\\', from);
            if (to == std::string::npos)
                to = key.size();
            if (to > from)
                joined += '\\' + key.substr(from, to - from);
            from = to + 1;
        }
        return joined;
    }

    std::optional<hive::Hive> load() { return loadHive(path, problem); }
    std::optional<hive::Hive> view() { return staged ? staged : load(); }

    bool writable() {
        if (canWrite(writeTarget(path)))
            return true;
        problem = "Die Einstellungsdatei " + path + " kann nicht geschrieben werden.";
        return false;
    }

    bool beginWrite() {
        if (staged)
            return true;
        if (!makeFolders(folderOf(writeTarget(path))))
            return false;
        lockFd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd < 0)
            return false;
        while (::flock(lockFd, LOCK_EX) != 0)
            if (errno != EINTR)
                return abortWrite();
        removeStaleTemporaries();
        staged = load();
        return staged ? true : abortWrite();
    }

    // What a writer that died left behind; only the lock's holder writes them.
    void removeStaleTemporaries() {
        const std::string target = writeTarget(path);
        const std::string folder = folderOf(target);
        const std::string prefix = target.substr(target.find_last_of('/') + 1) + ".tmp.";
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (dirent* entry = ::readdir(dir))
                if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
                    ::unlink((folder + "/" + entry->d_name).c_str());
            ::closedir(dir);
        }
    }

    // Writes the staged hive to the temporary file and flushes it. A full disk
    // or a file-size limit makes this fail, never ends the program.
    bool writeTemporary() {
        if (tempFd < 0) {
            const std::string target = writeTarget(path);
            std::string name = target + ".tmp.XXXXXX";
            tempFd = ::mkostemp(name.data(), O_CLOEXEC);
            if (tempFd < 0)
                return false;
            tempPath = name;
            struct stat st {};
            ::fchmod(tempFd, ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
        }
        tempWhole = ::ftruncate(tempFd, 0) == 0 && ::lseek(tempFd, 0, SEEK_SET) == 0 &&
                    writeAll(tempFd, hive::render(*staged)) && ::fsync(tempFd) == 0;
        return tempWhole;
    }

    bool abortWrite() {
        if (tempFd >= 0)
            ::close(tempFd);
        tempFd = -1;
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
        tempPath.clear();
        staged.reset();
        if (lockFd >= 0)
            ::close(lockFd);
        lockFd = -1;
        return false;
    }

    bool commit() {
        if (!staged)
            return true;
        bool ok = true;
        if (!tempPath.empty() && tempWhole) {
            const std::string target = writeTarget(path);
            ok = ::close(tempFd) == 0 && ::rename(tempPath.c_str(), target.c_str()) == 0;
            tempFd = -1;
            if (ok) {
                tempPath.clear();
                const int dir =
                    ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dir >= 0) {
                    ::fsync(dir);
                    ::close(dir);
                }
            } else {
                std::fprintf(stderr, "%s: %s\n", target.c_str(), std::strerror(errno));
            }
        }
        abortWrite(); // releases the lock
        return ok;
    }
};

TRegistry::TRegistry() : impl_(std::make_unique<Impl>()) {
    // A file-size limit would end the program in the middle of a save; with
    // the signal ignored the write fails instead, and is reported as failed.
    static const bool sizeLimitIsAFailedWrite = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)sizeLimitIsAFailedWrite;
}

TRegistry::~TRegistry() {
    CloseKey();
}

void TRegistry::setRootKey(RootKey root) {
    CloseKey();
    impl_->root = root;
}

RootKey TRegistry::rootKey() const {
    return impl_->root;
}

bool TRegistry::KeyExists(const std::string& key) {
    const std::string full = impl_->fullPath(key);
    if (!impl_->writable())
        return false;
    const auto hive = impl_->view();
    return hive && hive->contains(full);
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    const std::string full = impl_->fullPath(key);
    CloseKey();
    impl_->problem.clear();
    if (!impl_->writable())
        return false;
    const auto hive = impl_->load();
    if (!hive)
        return false;
    if (!hive->contains(full)) {
        if (!canCreate)
            return false;
        if (!impl_->beginWrite())
            return false;
        impl_->staged->create(full);
        if (!impl_->writeTemporary() || !impl_->commit())
            return impl_->abortWrite();
    }
    impl_->current = full;
    return true;
}

std::int32_t TRegistry::ReadInteger(const std::string& name) {
    auto hive = impl_->current.empty() ? std::nullopt : impl_->view();
    hive::Key* key = hive ? hive->find(impl_->current) : nullptr;
    const hive::Value* value = key ? key->find(name) : nullptr;
    if (!value || value->data.size() > 4)
        throw ERegistryException(readFailedMessage(name));
    if (value->type != kRegDword)
        throw ERegistryException(invalidTypeMessage(name));
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < value->data.size(); ++i)
        v |= static_cast<std::uint32_t>(value->data[i]) << (8 * i);
    return static_cast<std::int32_t>(v);
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
    if (impl_->current.empty() || !impl_->beginWrite())
        throw ERegistryException(writeFailedMessage(name));
    hive::Key* key =
        impl_->staged->contains(impl_->current) ? &impl_->staged->create(impl_->current) : nullptr;
    if (!key) // removed by someone else since it was opened
        throw ERegistryException(writeFailedMessage(name));
    const hive::Key before = *key;
    const auto v = static_cast<std::uint32_t>(value);
    key->set(name, kRegDword,
             {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
              static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)});
    if (!impl_->writeTemporary()) {
        // What was written before stays: the temporary file goes back to it,
        // and where even that cannot be written, nothing of this save lands.
        *impl_->staged->find(impl_->current) = before;
        impl_->writeTemporary();
        throw ERegistryException(writeFailedMessage(name));
    }
}

void TRegistry::CloseKey() {
    impl_->commit();
    impl_->current.clear();
}

std::string TRegistry::problem() const {
    return impl_->problem;
}

} // namespace talvern

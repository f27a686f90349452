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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvern {

namespace {} // namespace

std::string hive::location() {
    if (const char* path = std::getenv("TALVERN_REGISTRY"); path && *path)
        return path;
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::string(home) + "/.config";
    else
        config = ".";
    return config + "/talvern/registry.reg";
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

std::optional<hive::Hive> loadHive(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    hive::ParseError error;
    auto loaded = hive::parse(text, error);
    if (!loaded)
        std::fprintf(stderr, "%s:%d: %s; the file is left as it is\n", path.c_str(), error.line,
                     error.what.c_str());
    return loaded;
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

    // While writing: the lock, the hive as it will be, and its temporary file.
    int lockFd = -1;
    std::optional<hive::Hive> staged;
    std::string tempPath;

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

    std::optional<hive::Hive> view() const { return staged ? staged : loadHive(path); }

    bool beginWrite() {
        if (staged)
            return true;
        if (!makeFolders(folderOf(path)))
            return false;
        lockFd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd < 0)
            return false;
        while (::flock(lockFd, LOCK_EX) != 0)
            if (errno != EINTR)
                return abortWrite();
        removeStaleTemporaries();
        staged = loadHive(path);
        return staged ? true : abortWrite();
    }

    // What a writer that died left behind; only the lock's holder writes them.
    void removeStaleTemporaries() {
        const std::string folder = folderOf(path);
        const std::string prefix = path.substr(path.find_last_of('/') + 1) + ".tmp.";
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (dirent* entry = ::readdir(dir))
                if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
                    ::unlink((folder + "/" + entry->d_name).c_str());
            ::closedir(dir);
        }
    }

    // Writes the staged hive to a fresh temporary file and flushes it.
    bool writeTemporary() {
        std::string name = path + ".tmp.XXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd < 0)
            return false;
        struct stat st {};
        ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
        const bool ok = writeAll(fd, hive::render(*staged)) && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) {
            ::unlink(name.c_str());
            return false;
        }
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
        tempPath = name;
        return true;
    }

    bool abortWrite() {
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
        if (!tempPath.empty()) {
            ok = ::rename(tempPath.c_str(), path.c_str()) == 0;
            if (ok) {
                tempPath.clear();
                const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dir >= 0) {
                    ::fsync(dir);
                    ::close(dir);
                }
            } else {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
            }
        }
        abortWrite(); // releases the lock
        return ok;
    }
};

TRegistry::TRegistry() : impl_(std::make_unique<Impl>()) {}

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
    if (!canWrite(impl_->path))
        return false;
    const auto hive = impl_->view();
    return hive && hive->contains(full);
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    const std::string full = impl_->fullPath(key);
    CloseKey();
    if (!canWrite(impl_->path))
        return false;
    const auto hive = loadHive(impl_->path);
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
        *impl_->staged->find(impl_->current) = before;
        throw ERegistryException(writeFailedMessage(name));
    }
}

void TRegistry::CloseKey() {
    impl_->commit();
    impl_->current.clear();
}

} // namespace talvern

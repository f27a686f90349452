#pragma once

#include "platform/registry/Hive.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

// The settings file on POSIX: where it is, reading it, and saving it so that
// no save tears, loses another writer's update, or takes the file from its
// owner.
namespace talvern::hivefile {

// $TALVERN_REGISTRY, else $XDG_CONFIG_HOME/talvern/registry.reg, else
// ~/.config/talvern/registry.reg (the home folder from the password database
// when HOME is not set); made absolute the first time it is asked for, which
// is at the program's start, so that changing the current folder never moves
// it.
std::string location();

// Where a save lands: through symbolic links onto their target (which may not
// exist yet), so that a linked settings file stays linked, and two writers
// that reach it by different names share one lock.
std::string writeTarget(const std::string& path);

// What was read, and which file it was read from.
struct Snapshot {
    hive::Hive hive;
    bool existed = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
    struct timespec changed {};
};

// Reads the file without ever waiting: only a regular file counts, and no
// more than hive::kMaxSize bytes are read of it. A missing file is an empty
// hive. nullopt when it cannot be read or parsed; problem then says why, in a
// sentence for the user that names the file (and standard error too).
std::optional<Snapshot> read(const std::string& path, std::string& problem);

// Full access: the file can be replaced, or, while it does not exist, the
// nearest folder there is can be written, so that it can be made. Empty when
// so; else why not, in a sentence for the user that names the file.
std::string writeProblem(const std::string& path);

// One save, under an advisory lock on the file's real place. When the file is
// still the one read, the hive is written as it is; when another writer saved
// in between, replay makes the same changes on a fresh read (false: they no
// longer apply). The hive goes whole into a temporary file of this writer's
// own beside the file, with the file's owner, group, mode, ACL and other
// extended attributes where the writer may keep them (new files: 0666 less
// the umask; made by root in another user's folder, that user's, like the
// folders made for it), is flushed, and is renamed over the file; the folder
// is flushed. Nothing but a regular file is ever replaced, and nothing is
// made beside anything else. Being replaced, the file leaves a hard link to
// it with the old text. Of the temporary files beside it, only those that
// dead writers of this user left, named exactly as this class names them,
// are removed. False, with problem, when anything of it fails: the file is
// then as it was.
class Save {
public:
    explicit Save(std::string path);
    ~Save();
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;

    // Makes sure before any change that a save can be made: the folder, the
    // lock file and room for about this many bytes. Optional.
    bool prepare(std::size_t bytes, std::string& problem);
    bool commit(const Snapshot& read, const hive::Hive& hive,
                const std::function<bool(hive::Hive&)>& replay, std::string& problem);

private:
    bool openLock(std::string& problem);
    bool openTemporary(std::string& problem);
    void discardTemporary();

    std::string path_;
    std::string target_;
    int lock_ = -1;
    int temporary_ = -1;
    std::string temporaryPath_;
};

} // namespace talvern::hivefile

// The settings file under hostile paths, other users, other locales: only a
// regular file is read or replaced, owners and modes stay, names compare as
// Windows compares them, and a save changes no byte it did not mean to.
#include "MachineKey.h"
#include "RegistrySandbox.h"
#include "ScratchFolder.h"
#include "platform/Exceptions.h"
#include "platform/registry/HiveFile_posix.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace talvern;
namespace fs = std::filesystem;

namespace {

// The first start's work: the key, made with its three values.
bool firstStart() {
    auto registry = machine();
    if (!registry->OpenKey(kSettingsKey, true))
        return false;
    registry->WriteInteger("Com", 1);
    registry->WriteInteger("Baud", 6);
    registry->WriteInteger("Forced", 0);
    registry->CloseKey();
    return true;
}

// The dialog's closing: the same values again.
void saveAgain(int com = 1, int baud = 6, int forced = 0) {
    auto registry = machine();
    ASSERT_TRUE(registry->OpenKey(kSettingsKey, false));
    registry->WriteInteger("Com", com);
    registry->WriteInteger("Baud", baud);
    registry->WriteInteger("Forced", forced);
    registry->CloseKey();
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
}

// Runs work in a child process as this user and these groups; its exit code.
int asUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
           const std::function<int()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 ||
            ::setuid(uid) != 0)
            std::_Exit(90);
        std::_Exit(work());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(HiveFile, OnlyARegularFileIsReadOrReplaced) {
    RegistrySandbox sandbox;
    const std::string path = sandbox.hivePath();
    const std::string device = path + ".device";
    struct Row {
        const char* what;
        std::function<bool()> make;
    } rows[] = {
        {"a FIFO", [&]() { return ::mkfifo(path.c_str(), 0600) == 0; }},
        {"a folder", [&]() { return ::mkdir(path.c_str(), 0700) == 0; }},
        // A device of the test's own, so that a save over it would harm nothing.
        {"an endless device",
         [&]() { return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0; }},
        {"an empty device",
         [&]() { return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
        {"a link to a device",
         [&]() {
             return ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                    ::symlink(device.c_str(), path.c_str()) == 0;
         }},
    };
    for (const Row& r : rows) {
        fs::remove_all(path);
        if (!r.make()) {
            std::printf("[ SKIPPED  ] %s: cannot be made here (%s)\n", r.what,
                        std::strerror(errno));
            continue;
        }
        const mode_t type = modeOf(path) & S_IFMT;
        auto registry = machine();
        EXPECT_FALSE(registry->KeyExists(kSettingsKey)) << r.what;
        EXPECT_FALSE(registry->OpenKey(kSettingsKey, true)) << r.what;
        EXPECT_NE(registry->problem().find(path), std::string::npos) << r.what;
        registry.reset();
        EXPECT_EQ(modeOf(path) & S_IFMT, type) << r.what << " was replaced";
        for (const std::string& beside : {path + ".lock", device + ".lock"})
            EXPECT_FALSE(fs::exists(beside)) << r.what << ": " << beside;
        fs::remove(device);
    }
}

// A save that finds a device where the file should be, though the file was
// a regular one when it was read, makes nothing beside the device.
TEST(HiveFile, ASaveOntoADeviceMakesNothingBesideIt) {
    RegistrySandbox sandbox;
    ASSERT_TRUE(firstStart());
    const std::string path = sandbox.hivePath();
    const std::string device = path + ".device";
    std::string problem;
    const auto read = hivefile::read(path, problem);
    ASSERT_TRUE(read);
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device can be made here: " << std::strerror(errno);
    fs::remove(path);
    ASSERT_EQ(::symlink(device.c_str(), path.c_str()), 0);
    hivefile::Save save(path);
    EXPECT_FALSE(save.prepare(4096, problem));
    EXPECT_FALSE(save.commit(
        *read, read->hive, [](hive::Hive&) { return true; }, problem));
    EXPECT_NE(problem.find("keine gewöhnliche Datei"), std::string::npos) << problem;
    EXPECT_FALSE(fs::exists(device + ".lock"));
    EXPECT_TRUE(fs::is_character_file(device));
}

// The reason a first start cannot make the file reaches the assertion box.
TEST(HiveFile, AFailedFirstSaveSaysWhy) {
    RegistrySandbox sandbox;
    const std::string path = sandbox.hivePath();
    {
        fs::create_directory(path + ".lock"); // a lock file that cannot be opened
        auto registry = machine();
        EXPECT_FALSE(registry->OpenKey(kSettingsKey, true));
        EXPECT_NE(registry->problem().find(path + ".lock"), std::string::npos)
            << registry->problem();
        EXPECT_NE(registry->problem().find(std::strerror(EISDIR)), std::string::npos);
        fs::remove(path + ".lock");
    }
    {
        // No room: a full disk, or a file-size limit.
        struct rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &small);
        auto registry = machine();
        const bool opened = registry->OpenKey(kSettingsKey, true);
        const std::string problem = registry->problem();
        registry.reset();
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(opened);
        EXPECT_NE(problem.find(path), std::string::npos) << problem;
        EXPECT_NE(problem.find(std::strerror(EFBIG)), std::string::npos) << problem;
    }
    EXPECT_FALSE(fs::exists(path));
}

// The key lands with its values or not at all: a start killed before the
// save leaves no key without values.
TEST(HiveFile, ACreatedKeyLandsWithItsValues) {
    RegistrySandbox sandbox;
    auto registry = machine();
    ASSERT_TRUE(registry->OpenKey(kSettingsKey, true));
    registry->WriteInteger("Com", 1);
    EXPECT_FALSE(fs::exists(sandbox.hivePath()));
    registry->WriteInteger("Baud", 6);
    registry->WriteInteger("Forced", 0);
    registry->CloseKey();
    EXPECT_EQ(sandbox.hiveText(), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\software\\talvern\\loader\\"
                                  "Loader_Key]\n\"Com\"=dword:00000001\n\"Baud\"=dword:00000006\n"
                                  "\"Forced\"=dword:00000000\n");
}

TEST(HiveFile, NamesCompareAsWindowsComparesThemInEveryLocale) {
    const std::string text =
        "REGEDIT4\n\n[hkey_local_machine\\SOFTWARE\\TALVERN\\loader\\loader_key]\n"
        "\"com\"=dword:00000002\n\"BAUD\"=dword:00000003\n"
        "\"forced\"=dword:00000001\n";
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "tr_TR.UTF-8", "de_DE.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale)) {
            std::printf("[ SKIPPED  ] locale %s is not installed\n", locale);
            continue;
        }
        RegistrySandbox sandbox;
        sandbox.writeHiveText(text);
        auto registry = machine();
        EXPECT_TRUE(registry->KeyExists(kSettingsKey)) << locale;
        ASSERT_TRUE(registry->OpenKey(kSettingsKey, false)) << locale;
        EXPECT_EQ(registry->ReadInteger("Com"), 2) << locale;
        EXPECT_EQ(registry->ReadInteger("Forced"), 1) << locale;
        registry.reset();
        saveAgain(2, 3, 1);
        EXPECT_EQ(sandbox.hiveText(), text) << locale; // no second key, no second value
    }
    std::setlocale(LC_ALL, saved.c_str());
}

// Saved with the same values, a file keeps every byte; changed, it keeps
// every byte but those of the changed value.
TEST(HiveFile, ASaveChangesOnlyWhatItChanges) {
    const std::string key = "[HKEY_LOCAL_MACHINE\\software\\talvern\\loader\\Loader_Key]";
    const std::string values = "\"Com\"=dword:00000001\r\n\"Baud\"=dword:00000006\r\n";
    struct Row {
        const char* what;
        std::string text;
        std::string changed; // with Com = 3
    } rows[] = {
        {"no line end after the last line",
         "REGEDIT4\n\n" + key +
             "\n\"Com\"=dword:00000001\n\"Baud\"=dword:00000006\n"
             "\"Forced\"=dword:00000000",
         "REGEDIT4\n\n" + key +
             "\n\"Com\"=dword:00000003\n\"Baud\"=dword:00000006\n"
             "\"Forced\"=dword:00000000"},
        {"LF lines in a CRLF file",
         "REGEDIT4\r\n; by hand\n\r\n" + key + "\r\n" + values + "\"Forced\"=dword:00000000\n",
         "REGEDIT4\r\n; by hand\n\r\n" + key +
             "\r\n\"Com\"=dword:00000003\r\n"
             "\"Baud\"=dword:00000006\r\n"
             "\"Forced\"=dword:00000000\n"},
        {"blanks after the key line's bracket",
         "REGEDIT4\r\n\r\n" + key + "  \t\r\n" + values + "\"Forced\"=dword:00000000\r\n",
         "REGEDIT4\r\n\r\n" + key +
             "  \t\r\n\"Com\"=dword:00000003\r\n"
             "\"Baud\"=dword:00000006\r\n\"Forced\"=dword:00000000\r\n"},
        {"an extra CR in the key line",
         "REGEDIT4\r\n\r\n" + key + "\r\r\n" + values + "\"Forced\"=dword:00000000\r\n",
         "REGEDIT4\r\n\r\n" + key +
             "\r\r\n\"Com\"=dword:00000003\r\n"
             "\"Baud\"=dword:00000006\r\n\"Forced\"=dword:00000000\r\n"},
        {"a missing value added after a last line without its end",
         "REGEDIT4\n\n" + key + "\n\"Com\"=dword:00000001\n\"Baud\"=dword:00000006",
         "REGEDIT4\n\n" + key +
             "\n\"Com\"=dword:00000003\n\"Baud\"=dword:00000006\n"
             "\"Forced\"=dword:00000000\n"},
    };
    for (const Row& r : rows) {
        RegistrySandbox sandbox;
        sandbox.writeHiveText(r.text);
        saveAgain(1, 6, 0);
        if (std::string(r.what).rfind("a missing", 0) != 0) {
            EXPECT_EQ(sandbox.hiveText(), r.text) << r.what;
        }
        saveAgain(3, 6, 0);
        EXPECT_EQ(sandbox.hiveText(), r.changed) << r.what;
    }
}

// A pid that no process has now: a child's, once it has been awaited.
pid_t deadPid() {
    const pid_t child = ::fork();
    if (child == 0)
        std::_Exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Beside the file, a save removes only what a dead writer of its own left:
// names exactly of its own making, with a pid that a process could have had.
TEST(HiveFile, ASaveLeavesOtherFilesBesideIt) {
    RegistrySandbox sandbox;
    ASSERT_TRUE(firstStart());
    const std::string tmp = sandbox.hivePath() + ".tmp.";
    const std::string dead = std::to_string(deadPid());
    const std::string others[] = {
        tmp + "before-upgrade",                        // another program's
        tmp + std::to_string(::getppid()) + "-AbC123", // a living writer's
        tmp + "1-XyZ789",                              // init never dies
        tmp + "20261216-backup",                       // a date, beyond any pid
        tmp + "99999999-abcdef",                       // beyond the largest pid
        tmp + "+" + dead + "-abcdef",                  // a sign
        tmp + " " + dead + "-abcdef",                  // a blank
        tmp + "0" + dead + "-abcdef",                  // a leading zero
        tmp + dead + "-abcdefg",                       // seven letters
        tmp + dead + "-abc_ef",                        // not a letter
        tmp + dead +
            "-\xc3\xa4"
            "bcdef", // not ASCII
    };
    const std::string deadWriters = tmp + dead + "-DeAd00";
    for (const std::string& name : others)
        std::ofstream(name) << "keep";
    std::ofstream(deadWriters) << "stale";
    saveAgain(2, 6, 0);
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(name)) << name;
    EXPECT_FALSE(fs::exists(deadWriters));
}

TEST(HiveFile, ANewFileFollowsTheUmaskAndASaveKeepsTheMode) {
    RegistrySandbox sandbox;
    const mode_t old = ::umask(027);
    const bool made = firstStart();
    ::umask(old);
    ASSERT_TRUE(made);
    EXPECT_EQ(modeOf(sandbox.hivePath()) & 07777, 0640u);
    ::chmod(sandbox.hivePath().c_str(), 0604);
    saveAgain(2, 6, 0);
    EXPECT_EQ(modeOf(sandbox.hivePath()) & 07777, 0604u);
}

// Root saving a user's file keeps it the user's; in a folder a group shares,
// each member can save after another.
TEST(HiveFile, OwnersAndGroupsAreKept) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to act as other users";
    RegistrySandbox sandbox;
    const std::string path = sandbox.hivePath();
    const std::string folder = fs::path(path).parent_path().string();
    const uid_t alice = 4711, bob = 4712;
    const gid_t shared = 4800;
    ASSERT_EQ(::chown(folder.c_str(), 0, shared), 0);
    ::chmod(folder.c_str(), 02775);
    const auto save = [](int com) {
        return [com]() {
            ::umask(002);
            try {
                auto registry = machine();
                if (!registry->OpenKey(kSettingsKey, true))
                    return 1;
                registry->WriteInteger("Com", com);
                registry->CloseKey();
            } catch (const ERegistryException&) {
                return 2;
            }
            return 0;
        };
    };
    EXPECT_EQ(asUser(alice, alice, {alice, shared}, save(1)), 0);
    EXPECT_EQ(asUser(bob, bob, {bob, shared}, save(2)), 0);
    EXPECT_EQ(asUser(alice, alice, {alice, shared}, save(3)), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, shared);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
    struct stat lock {};
    ASSERT_EQ(::stat((path + ".lock").c_str(), &lock), 0);
    EXPECT_EQ(lock.st_gid, shared);
    EXPECT_EQ(lock.st_mode & 0666, 0664u);

    const uid_t owner = st.st_uid;
    ASSERT_EQ(save(4)(), 0); // root
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, shared);
    EXPECT_EQ(asUser(owner, owner, {owner, shared}, save(5)), 0) << "the user can save again";
}

// The bytes of a POSIX access ACL as the kernel keeps them in the
// extended attribute "system.posix_acl_access".
std::string aclBytes(const std::vector<std::array<std::uint32_t, 3>>& entries) {
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4); // the format's version
    for (const auto& [tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return bytes;
}

enum : std::uint32_t { kUserObj = 1, kUser = 2, kGroupObj = 4, kMask = 0x10, kOther = 0x20 };
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

std::optional<std::string> attribute(const std::string& path, const char* name) {
    char value[4096];
    const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
    if (size < 0)
        return std::nullopt;
    return std::string(value, static_cast<std::size_t>(size));
}

bool setAttribute(const std::string& path, const char* name, const std::string& value) {
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// As "setfacl -m u:1236:rw": one more user may write, the group may only read.
const std::string kOneMoreUser = aclBytes({{kUserObj, 6, kNoId},
                                           {kUser, 6, 1236},
                                           {kGroupObj, 4, kNoId},
                                           {kMask, 6, kNoId},
                                           {kOther, 4, kNoId}});

// A save widens or narrows no one's access: the file's ACL and its other
// extended attributes stay, and a file without an ACL gets none from its folder.
TEST(HiveFile, ASaveKeepsWhoMayUseTheFile) {
    RegistrySandbox sandbox;
    ASSERT_TRUE(firstStart());
    const std::string path = sandbox.hivePath();
    if (!setAttribute(path, "system.posix_acl_access", kOneMoreUser))
        GTEST_SKIP() << "no ACLs here: " << std::strerror(errno);
    const bool userAttributes = setAttribute(path, "user.talvern.test", "kept");
    const mode_t mode = modeOf(path) & 07777;
    saveAgain(2, 6, 0);
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), kOneMoreUser);
    EXPECT_EQ(modeOf(path) & 07777, mode);
    if (userAttributes) {
        EXPECT_EQ(attribute(path, "user.talvern.test"), std::string("kept"));
    }

    // The folder now gives new files to that user as well; the settings file,
    // which had no ACL, keeps having none.
    ASSERT_EQ(::removexattr(path.c_str(), "system.posix_acl_access"), 0);
    ::chmod(path.c_str(), 0640);
    const std::string folder = fs::path(path).parent_path().string();
    ASSERT_TRUE(setAttribute(folder, "system.posix_acl_default", kOneMoreUser));
    saveAgain(3, 6, 0);
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), std::nullopt);
    EXPECT_EQ(modeOf(path) & 07777, 0640u);
}

// Root's first start with a user's HOME makes the user's folders and file,
// which the user's own start can then save.
TEST(HiveFile, RootsFirstStartInAUsersHomeLeavesItTheUsers) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to act as another user";
    RegistrySandbox sandbox;
    const uid_t user = 4713;
    const std::string root = fs::path(sandbox.hivePath()).parent_path().string();
    const std::string home = root + "/home";
    ::chmod(root.c_str(), 0755);
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::chown(home.c_str(), user, user), 0);
    const std::string path = home + "/.config/talvern/registry.reg";
    ::setenv("TALVERN_REGISTRY", path.c_str(), 1);
    ASSERT_TRUE(firstStart());
    for (const std::string& made :
         {home + "/.config", home + "/.config/talvern", path, path + ".lock"}) {
        struct stat st {};
        ASSERT_EQ(::stat(made.c_str(), &st), 0) << made;
        EXPECT_EQ(st.st_uid, user) << made;
        EXPECT_EQ(st.st_gid, user) << made;
    }
    EXPECT_EQ(asUser(user, user, {user},
                     []() {
                         try {
                             saveAgain(3, 6, 0);
                         } catch (const ERegistryException&) {
                             return 2;
                         }
                         return ::testing::Test::HasFailure() ? 1 : 0;
                     }),
              0);
}

// A file that cannot be written says why, in each of the usual ways.
TEST(HiveFile, AFileThatCannotBeWrittenSaysWhy) {
    RegistrySandbox sandbox;
    ASSERT_TRUE(firstStart());
    const std::string path = sandbox.hivePath();
    const std::string folder = fs::path(path).parent_path().string();
    const uid_t user = 4714;
    if (::geteuid() == 0) {
        ::chmod(folder.c_str(), 0755);
        ASSERT_EQ(::chown(folder.c_str(), user, user), 0);
        ASSERT_EQ(::chown(path.c_str(), user, user), 0);
    }
    struct Row {
        const char* what;
        std::string file; // as the program is told
        std::function<void()> make, undo;
    } rows[] = {
        {"a read-only folder", path, [&]() { ::chmod(folder.c_str(), 0555); },
         [&]() { ::chmod(folder.c_str(), 0755); }},
        {"a read-only file", path, [&]() { ::chmod(path.c_str(), 0444); },
         [&]() { ::chmod(path.c_str(), 0644); }},
        {"a file of no one's", path, [&]() { ::chmod(path.c_str(), 0000); },
         [&]() { ::chmod(path.c_str(), 0644); }},
        {"a folder that cannot be entered", folder + "/closed/registry.reg",
         [&]() {
             ::mkdir((folder + "/closed").c_str(), 0000);
             if (::geteuid() == 0)
                 (void)!::chown((folder + "/closed").c_str(), user, user);
         },
         [&]() { ::rmdir((folder + "/closed").c_str()); }},
    };
    for (const Row& r : rows) {
        r.make();
        ::setenv("TALVERN_REGISTRY", r.file.c_str(), 1);
        const auto problem = [&]() {
            auto registry = machine();
            if (registry->OpenKey(kSettingsKey, true))
                return 1;
            const std::string said = registry->problem();
            const std::string expected = "Die Einstellungsdatei " + r.file +
                                         " kann nicht geschrieben werden (" +
                                         std::strerror(EACCES) + ").";
            return said == expected ? 0 : 2;
        };
        EXPECT_EQ(::geteuid() == 0 ? asUser(user, user, {user}, problem) : problem(), 0) << r.what;
        r.undo();
    }
}

// A file that cannot be read is read and reported once by a registry object,
// though its first start asks twice (whether the key is there, then to make it).
TEST(HiveFile, AFileThatCannotBeReadIsReadOnce) {
    RegistrySandbox sandbox;
    std::ofstream(sandbox.hivePath()) << std::string(hive::kMaxSize + 1, ';');
    ::testing::internal::CaptureStderr();
    auto registry = machine();
    EXPECT_FALSE(registry->KeyExists(kSettingsKey));
    EXPECT_FALSE(registry->OpenKey(kSettingsKey, true));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(registry->problem().find("16 MiB"), std::string::npos) << registry->problem();
    EXPECT_EQ(said.find("16 MiB"), said.rfind("16 MiB")) << said;
}

} // namespace

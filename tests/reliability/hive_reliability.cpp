// Reliability figures for the hive file: writers killed at random moments,
// two writers at once, and saves that must survive a crash. Prints what it
// counted; fails on any torn or mixed hive, any update lost to another
// writer, and any save reported as done that a power cut could undo. Not
// timed: it counts outcomes, not seconds.
//
//     hive_reliability <rounds> <durability_probe.so>
#include "platform/registry/Hive.h"
#include "platform/registry/HiveFile_posix.h"
#include "platform/registry/Registry.h"
#include "settings/SettingsKey.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace talvern;

namespace {

const std::string kKey = talvern::settingsKey();
const std::string kOtherKey = "\\software\\talvern\\loader\\Other_Key";

void save(std::int32_t value, const std::string& key = kKey) {
    TRegistry registry;
    registry.setRootKey(RootKey::LocalMachine);
    if (!registry.OpenKey(key, true))
        std::_Exit(2);
    registry.WriteInteger("Com", value);
    registry.WriteInteger("Baud", value);
    registry.WriteInteger("Forced", value);
}

struct Look {
    bool parsed = false;
    std::optional<std::int32_t> triple; // set when all three values agree
};

Look look(const std::string& keyPath = kKey) {
    std::ifstream in(hivefile::location(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    hive::ParseError error;
    auto parsed = hive::parse(text.str(), error);
    Look result;
    if (!parsed)
        return result;
    result.parsed = true;
    hive::Key* key = parsed->find("HKEY_LOCAL_MACHINE" + keyPath);
    if (!key)
        return result;
    std::int32_t values[3];
    const char* names[] = {"Com", "Baud", "Forced"};
    for (int i = 0; i < 3; ++i) {
        hive::Value* v = key->find(names[i]);
        if (!v || v->data.size() != 4)
            return result;
        values[i] = static_cast<std::int32_t>(v->data[0] | v->data[1] << 8 | v->data[2] << 16 |
                                              static_cast<std::uint32_t>(v->data[3]) << 24);
    }
    if (values[0] == values[1] && values[1] == values[2])
        result.triple = values[0];
    return result;
}

// A writer in a process of its own; through another name for the file when
// one is given.
pid_t writer(std::int32_t first, std::int32_t step, int count, const std::string& key = kKey,
             const std::string& through = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!through.empty())
            ::setenv("TALVERN_REGISTRY", through.c_str(), 1);
        for (int i = 0; count < 0 || i < count; ++i)
            save(first + step * i, key);
        std::_Exit(0);
    }
    return pid;
}

int leftovers() {
    const std::string path = hivefile::location();
    const std::string folder = path.substr(0, path.find_last_of('/'));
    int n = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir))
            n += std::string(e->d_name).find(".tmp.") != std::string::npos;
        ::closedir(dir);
    }
    return n;
}

// A writer that saves in a loop is killed at a random moment, again and again.
bool killedWriters(int rounds) {
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> delay(0, 3000); // microseconds
    int parsed = 0, complete = 0, forward = 0;
    std::int32_t last = 0;
    save(0);
    for (int round = 1; round <= rounds; ++round) {
        const pid_t pid = writer(round * 100000, 1, -1);
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const Look l = look();
        parsed += l.parsed;
        complete += l.triple.has_value();
        // Old or new: what is there was saved by this writer, or is the last round's.
        if (l.triple && (*l.triple == last || *l.triple / 100000 == round)) {
            ++forward;
            last = *l.triple;
        }
    }
    std::printf("killed writers: %d kills, hive parsed %d, complete triple %d, old or new %d, "
                "temporaries left %d\n",
                rounds, parsed, complete, forward, leftovers());
    return parsed == rounds && complete == rounds && forward == rounds;
}

// Two writers save at once, each its own key, counting up, while the hive is
// looked at. Every look finds both keys whole and no count going back: a
// writer that saved a hive it had read before the other's save would undo
// that save (without the lock, this is what happens).
//
// With a link, the second writer reaches the file through a symbolic link:
// the lock must be the file's, not the name's.
bool concurrentWriters(int saves, const std::string& link = {}) {
    save(0, kKey);
    save(0, kOtherKey);
    const pid_t a = writer(1, 1, saves, kKey);
    const pid_t b = writer(1, 1, saves, kOtherKey, link);
    int looks = 0, whole = 0, backwards = 0;
    std::int32_t lastA = 0, lastB = 0;
    bool running = true;
    while (running) {
        const Look la = look(kKey), lb = look(kOtherKey);
        ++looks;
        if (la.triple && lb.triple) {
            ++whole;
            backwards += *la.triple < lastA || *lb.triple < lastB;
            lastA = *la.triple;
            lastB = *lb.triple;
        }
        int status = 0;
        running = ::waitpid(a, &status, WNOHANG) == 0 || ::waitpid(b, &status, WNOHANG) == 0;
    }
    ::waitpid(a, nullptr, 0);
    ::waitpid(b, nullptr, 0);
    const Look endA = look(kKey), endB = look(kOtherKey);
    const bool bothLast = endA.triple == saves && endB.triple == saves;
    std::printf("two writers%s: %d saves each, %d looks, both keys whole %d, counts gone back "
                "%d, final counts %s and %s\n",
                link.empty() ? "" : " (one through a link)", saves, looks, whole, backwards,
                endA.triple ? std::to_string(*endA.triple).c_str() : "mixed",
                endB.triple ? std::to_string(*endB.triple).c_str() : "mixed");
    return whole == looks && backwards == 0 && bothLast;
}

// The first start's save (the key and its three values) is killed at a
// random moment, again and again, each time on a machine without the key:
// the key is then absent or whole, never there without its values.
bool killedFirstStarts(int rounds) {
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> delay(0, 2000); // microseconds
    int absent = 0, whole = 0, empty = 0;
    for (int round = 1; round <= rounds; ++round) {
        ::unlink(hivefile::location().c_str());
        const pid_t pid = writer(round, 1, 1);
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        std::ifstream in(hivefile::location(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        hive::ParseError error;
        auto parsed = hive::parse(text.str(), error);
        if (parsed && !parsed->find("HKEY_LOCAL_MACHINE" + kKey))
            ++absent;
        else if (look().triple == round)
            ++whole;
        else
            ++empty;
    }
    std::printf("killed first starts: %d kills, key absent %d, key whole %d, key without its "
                "values %d\n",
                rounds, absent, whole, empty);
    return empty == 0 && absent + whole == rounds;
}

// Saves in processes of their own, with the durability probe preloaded: each
// rename of a temporary file onto the hive must come after that file was
// flushed, and be followed by a flush of the folder before the save is done.
bool durableSaves(int saves, const char* self, const char* probe) {
    const std::string log = hivefile::location() + ".durability";
    for (int i = 1; i <= saves; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("LD_PRELOAD", probe, 1);
            ::setenv("DURABILITY_LOG", log.c_str(), 1);
            ::execl(self, self, "--save", std::to_string(i).c_str(), static_cast<char*>(nullptr));
            std::_Exit(2);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    std::ifstream in(log);
    const std::string hivePath = hivefile::location();
    const std::string folder = hivePath.substr(0, hivePath.find_last_of('/'));
    int done = 0, durable = 0;
    std::string flushedTemporary;
    bool renamed = false, folderFlushed = false, temporaryWasFlushed = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string what, a, b;
        words >> what >> a >> b;
        if (what == "fsync" && a == folder) {
            folderFlushed = renamed;
        } else if (what == "fsync") {
            flushedTemporary = a;
        } else if (what == "rename" && b == hivePath) {
            renamed = true;
            temporaryWasFlushed = a == flushedTemporary;
        } else if (what == "done") {
            ++done;
            durable += renamed && temporaryWasFlushed && folderFlushed;
            renamed = folderFlushed = temporaryWasFlushed = false;
            flushedTemporary.clear();
        }
    }
    std::printf("saves that a power cut could not undo: %d of %d\n", durable, saves);
    return done == saves && durable == saves;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--save") {
        save(std::atoi(argv[2]));
        // Done: only now would the program tell the user that the save happened.
        std::ofstream(hivefile::location() + ".durability", std::ios::app) << "done\n";
        return 0;
    }
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    const char* probe = argc > 2 ? argv[2] : nullptr;
    char folder[] = "/tmp/talvern-reliability-XXXXXX";
    if (!::mkdtemp(folder))
        return 2;
    ::setenv("TALVERN_REGISTRY", (std::string(folder) + "/registry.reg").c_str(), 1);
    const std::string link = std::string(folder) + "/link.reg";
    if (::symlink("registry.reg", link.c_str()) != 0)
        return 2;
    const bool results[] = {
        killedWriters(n),
        concurrentWriters(n),
        concurrentWriters(n, link),
        killedFirstStarts(std::min(n, 300)),
        !probe || durableSaves(std::min(n, 100), argv[0], probe),
    };
    const std::string clean = std::string("rm -rf ") + folder;
    if (std::system(clean.c_str()) != 0)
        return 2;
    const int passed = static_cast<int>(std::count(std::begin(results), std::end(results), true));
    const int failed = static_cast<int>(std::size(results)) - passed;
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

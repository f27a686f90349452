// Reliability figures for the hive file: writers killed at random moments,
// and two writers at once. Prints what it counted; fails on any torn or
// mixed hive. Not timed: it counts outcomes, not seconds.
#include "platform/Hive.h"
#include "platform/Registry.h"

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

const std::string kKey = "\\software\\talvern\\loader\\Loader_Key";
const std::string kFull = "HKEY_LOCAL_MACHINE\\software\\talvern\\loader\\Loader_Key";

void save(std::int32_t value) {
    TRegistry registry;
    registry.setRootKey(RootKey::LocalMachine);
    if (!registry.OpenKey(kKey, true))
        std::_Exit(2);
    registry.WriteInteger("Com", value);
    registry.WriteInteger("Baud", value);
    registry.WriteInteger("Forced", value);
}

struct Look {
    bool parsed = false;
    std::optional<std::int32_t> triple; // set when all three values agree
};

Look look() {
    std::ifstream in(hive::location(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    hive::ParseError error;
    auto parsed = hive::parse(text.str(), error);
    Look result;
    if (!parsed)
        return result;
    result.parsed = true;
    hive::Key* key = parsed->find(kFull);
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

pid_t writer(std::int32_t first, std::int32_t step, int count) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (int i = 0; count < 0 || i < count; ++i)
            save(first + step * i);
        std::_Exit(0);
    }
    return pid;
}

int leftovers() {
    const std::string path = hive::location();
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

// Two writers save their own values at once while the hive is looked at.
bool concurrentWriters(int saves) {
    save(0);
    const pid_t a = writer(1, 1, saves);   // 1, 2, 3, ...
    const pid_t b = writer(-1, -1, saves); // -1, -2, -3, ...
    int looks = 0, parsed = 0, complete = 0;
    bool running = true;
    while (running) {
        const Look l = look();
        ++looks;
        parsed += l.parsed;
        complete += l.triple.has_value();
        int status = 0;
        running = ::waitpid(a, &status, WNOHANG) == 0 || ::waitpid(b, &status, WNOHANG) == 0;
    }
    ::waitpid(a, nullptr, 0);
    ::waitpid(b, nullptr, 0);
    const Look end = look();
    const bool lastIsWhole = end.triple && (*end.triple == saves || *end.triple == -saves);
    std::printf("two writers: %d saves each, %d looks, hive parsed %d, complete triple %d, "
                "final triple %s\n",
                saves, looks, parsed, complete,
                end.triple ? std::to_string(*end.triple).c_str() : "mixed");
    return parsed == looks && complete == looks && lastIsWhole;
}

} // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    char folder[] = "/tmp/talvern-reliability-XXXXXX";
    if (!::mkdtemp(folder))
        return 2;
    ::setenv("TALVERN_REGISTRY", (std::string(folder) + "/registry.reg").c_str(), 1);
    const bool killed = killedWriters(n);
    const bool concurrent = concurrentWriters(n);
    const std::string clean = std::string("rm -rf ") + folder;
    if (std::system(clean.c_str()) != 0)
        return 2;
    std::printf("%d passed, %d failed\n", int(killed) + int(concurrent),
                int(!killed) + int(!concurrent));
    return killed && concurrent ? 0 : 1;
}

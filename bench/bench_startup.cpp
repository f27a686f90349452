// Start-up to the main window's first activation, and peak memory at rest,
// against a bare Qt program that shows one window. Each run is a fresh
// process, timed from its start to the moment it reports the activation.
#include "Measure.h"
#include "forms/Unit1.h"
#include "forms/WindowSet.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

long peakKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// Reports the first activation of the window on standard output, then, a
// while later and at rest, the peak memory, and ends.
class ActivationProbe : public QObject {
public:
    explicit ActivationProbe(std::function<QWidget*()> window) : window_(std::move(window)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::WindowActivate && watched == window_()) {
            seen_ = true;
            std::printf("activated\n");
            std::fflush(stdout);
            QTimer::singleShot(500, []() {
                std::printf("%ld\n", peakKilobytes());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    std::function<QWidget*()> window_;
    bool seen_ = false;
};

int child(const std::string& mode, int argc, char** argv) {
    QApplication app(argc, argv);
    if (mode == "program") {
        ActivationProbe probe([]() { return static_cast<QWidget*>(Form1); });
        app.installEventFilter(&probe);
        return talvern::RunApplication();
    }
    ActivationProbe probe([]() { return QApplication::topLevelWidgets().value(0); });
    app.installEventFilter(&probe);
    QWidget window;
    window.resize(479, 310);
    window.setWindowTitle("Talvern Software Download");
    // "text": the same window with one line of text, which loads the font system.
    QLabel label(mode == "text" ? "Talvern Software Download" : "", &window);
    window.show();
    window.activateWindow();
    return app.exec();
}

struct Run {
    double seconds;
    long kilobytes;
};

Run spawnChild(const char* self, const char* mode) {
    int out[2];
    if (::pipe(out) != 0)
        std::exit(2);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* args[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, &actions, nullptr, args, environ) != 0)
        std::exit(2);
    ::close(out[1]);
    FILE* in = ::fdopen(out[0], "r");
    char line[64] = "";
    Run run{0, 0};
    if (std::fgets(line, sizeof line, in))
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (std::fgets(line, sizeof line, in))
        run.kilobytes = std::atol(line);
    std::fclose(in);
    ::waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1)
        return child(argv[1], argc, argv);

    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char self[4096] = "";
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return 2;
    char folder[] = "/tmp/talvern-bench-XXXXXX";
    if (!::mkdtemp(folder) || ::chdir(folder) != 0)
        return 2;
    ::setenv("XDG_RUNTIME_DIR", folder, 0);
    ::setenv("TALVERN_REGISTRY", (std::string(folder) + "/registry.reg").c_str(), 1);
    for (const char* image : {"a.dat", "b.dat", "c.dat"})
        std::ofstream(image) << "image";
    spawnChild(self, "program"); // the first run writes the hive

    std::vector<double> time[3], memory[3];
    const char* modes[] = {"program", "bare", "text"};
    for (int i = 0; i < 15; ++i) { // interleaved, so that all see the same machine
        for (int m = 0; m < 3; ++m) {
            const Run run = spawnChild(self, modes[m]);
            time[m].push_back(run.seconds * 1000);
            memory[m].push_back(run.kilobytes / 1024.0);
        }
    }
    using bench::median;
    bench::report("start-up to first activation", median(time[0]), median(time[1]), "ms", 1.10);
    bench::report("  the same, against a window with text", median(time[0]), median(time[2]), "ms",
                  1.10);
    bench::report("peak memory at rest", median(memory[0]), median(memory[1]), "MiB", 1.20);
    bench::report("  the same, against a window with text", median(memory[0]), median(memory[2]),
                  "MiB", 1.20);
    if (::chdir("/") != 0)
        return 2;
    const std::string clean = std::string("rm -rf ") + folder;
    return std::system(clean.c_str()) == 0 ? 0 : 2;
}

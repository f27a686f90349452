// Start-up to the main window's first activation, and peak memory at rest,
// against a bare Qt program that shows one window. Each run is a fresh
// process, timed from its start to the moment it reports the activation.
#include "ChildProcess.h"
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
#include <string>

namespace {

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
                std::printf("%ld\n", bench::peakKilobytes());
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

Run runChild(const std::string& self, const char* mode) {
    const auto lines = bench::runAndRead(self, mode);
    if (lines.size() < 2)
        std::exit(2);
    return {lines[0].seconds, std::atol(lines[1].text.c_str())};
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1)
        return child(argv[1], argc, argv);

    // Offscreen where Qt has that platform; under Wine, on the display there is.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("WINEPREFIX"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string self = bench::selfPath();
    const std::string folder = bench::enterScratchFolder();
    qputenv("XDG_RUNTIME_DIR", folder.c_str());
    qputenv("TALVERN_REGISTRY", (folder + "/registry.reg").c_str());
    for (const char* image : {"a.dat", "b.dat", "c.dat"})
        std::ofstream(image) << "image";
    runChild(self, "program"); // the first run writes the settings

    std::vector<double> time[3], memory[3];
    const char* modes[] = {"program", "bare", "text"};
    // Interleaved, so that all see the same machine, and each in turn first.
    // On a virtual machine a start's time jitters by a third; a median of 31
    // starts is steadier than one of 15, though still not steady.
    for (int i = 0; i < 31; ++i) {
        for (int k = 0; k < 3; ++k) {
            const int m = (i + k) % 3;
            const Run run = runChild(self, modes[m]);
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
    bench::removeFolder(folder);
    return 0;
}

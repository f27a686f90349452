// Start-up to the main window's first activation, and peak memory at rest,
// against a bare Qt program that shows one window. Each start is a fresh
// process, timed from its start to the moment it reports the activation.
#include "ChildProcess.h"
#include "Measure.h"
#include "app/Application.h"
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

// Reports the first activation of the window on standard output and ends;
// or, asked for the memory, reports the peak memory a while later, at rest.
class ActivationProbe : public QObject {
public:
    ActivationProbe(std::function<QWidget*()> window, bool atRest)
        : window_(std::move(window)), atRest_(atRest) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::WindowActivate && watched == window_()) {
            seen_ = true;
            std::printf("activated\n");
            std::fflush(stdout);
            if (!atRest_)
                std::_Exit(0);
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
    bool atRest_;
    bool seen_ = false;
};

// After the kind of window: the memory at rest is asked for.
const std::string kAtRest = "@rest";

int child(const std::string& argument, int argc, char** argv) {
    const std::string mode = argument.substr(0, argument.find(kAtRest));
    const bool atRest = argument != mode;
    QApplication app(argc, argv);
    if (mode == "program") {
        ActivationProbe probe([]() { return static_cast<QWidget*>(Form1); }, atRest);
        app.installEventFilter(&probe);
        talvern::prepareApplication();
        return talvern::RunApplication();
    }
    ActivationProbe probe([]() { return QApplication::topLevelWidgets().value(0); }, atRest);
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

double millisecondsToActivation(const std::string& self, const char* kind) {
    const auto lines = bench::runAndRead(self, kind);
    if (lines.empty())
        std::exit(2);
    return lines[0].seconds * 1000;
}

double peakMebibytesAtRest(const std::string& self, const char* kind) {
    const auto lines = bench::runAndRead(self, kind + kAtRest);
    if (lines.size() < 2)
        std::exit(2);
    return std::atol(lines[1].text.c_str()) / 1024.0;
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
    millisecondsToActivation(self, "program"); // the first start writes the settings

    const char* const kinds[] = {"program", "bare", "text"};
    std::vector<std::function<double()>> memoryAtRest, timeToActivation;
    for (const char* kind : kinds) {
        memoryAtRest.push_back([&self, kind]() { return peakMebibytesAtRest(self, kind); });
        timeToActivation.push_back(
            [&self, kind]() { return millisecondsToActivation(self, kind); });
    }
    // Memory hardly moves from start to start: a few starts at rest tell it.
    const auto memory = bench::inRounds(7, memoryAtRest);
    // Time moves a lot; each start exits as soon as it is up, so that a minute
    // holds many rounds.
    const auto time = bench::inRounds(31, 201, std::chrono::seconds(60), timeToActivation);
    std::printf("%zu rounds of starts\n", time[0].size());
    bench::reportRounds("start-up to first activation", time[0], time[1], "ms", 1.10);
    bench::reportRounds("  the same, against a window with text", time[0], time[2], "ms", 1.10);
    bench::reportRounds("peak memory at rest", memory[0], memory[1], "MiB", 1.20);
    bench::reportRounds("  the same, against a window with text", memory[0], memory[2], "MiB",
                        1.20);
    bench::removeFolder(folder);
    return 0;
}

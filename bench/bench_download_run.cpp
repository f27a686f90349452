// "Start Download" to the final status text, with a tool that exits at once,
// against a plain posix_spawn and waitpid of the same tool.
#include "FakeTool.h"
#include "Measure.h"
#include "RegistrySandbox.h"
#include "app/Application.h"
#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "forms/WindowSet.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    RegistrySandbox registry;
    char folder[] = "/tmp/talvern-bench-run-XXXXXX";
    if (!::mkdtemp(folder) || ::chdir(folder) != 0)
        return 2;
    std::ofstream("update.dat") << "image";
    FakeTool tool;
    tool.placeIn(folder);
    tool.exitWith(3); // no success box to close

    talvern::prepareApplication();
    // Cleared so that showing Form1 does not open the start notice, Form4, modally on its first
    // activation.
    FirstActivation = false;
    talvern::CreateWindowSet();
    Form1->show();
    Form1->FileListBox1->pick(QString(folder) + "/update.dat");
    Form3->ensurePolished(); // the notice has its box once it is shown or drawn
    Form3->CheckBox1->setChecked(true);

    // Per download, over 200 in a row.
    const int downloads = 200;
    // Button1Click waits for the tool to end, so each click covers a whole run. The total over 200
    // clicks is divided back to one run.
    const auto startDownloads = []() {
        return bench::milliseconds([]() {
                   for (int i = 0; i < downloads; ++i)
                       Form1->Button1->click();
               }) /
               downloads;
    };
    const auto spawnAndWait = []() {
        return bench::milliseconds([]() {
                   for (int i = 0; i < downloads; ++i) {
                       // argv[0] is the bare tool name, while the path spawned is relative and
                       // resolves in the scratch folder made current above.
                       char* args[] = {const_cast<char*>("dl_kx_pc.exe"),
                                       const_cast<char*>("update.dat"),
                                       const_cast<char*>("2"),
                                       const_cast<char*>("7"),
                                       const_cast<char*>("0"),
                                       nullptr};
                       pid_t pid = 0;
                       // No file actions or attributes: the baseline holds only starting the
                       // process and reaping it.
                       posix_spawn(&pid, "./dl_kx_pc.exe", nullptr, nullptr, args, environ);
                       ::waitpid(pid, nullptr, 0);
                   }
               }) /
               downloads;
    };
    // Nine rounds, with the two ways taking turns at going first.
    const auto times = bench::inRounds(9, {startDownloads, spawnAndWait});
    // After the rounds, the status bar holds the last run's exit code, 3 from the fake tool. Any
    // other text means the clicks did not run the tool as set up.
    if (Form1->statusText() != "3")
        std::printf("unexpected status text: %s\n", qPrintable(Form1->statusText()));
    bench::reportRounds("download run (per run)", times[0], times[1], "ms", 1.2);
    talvern::DestroyWindowSet();
    // The scratch folder is left before rm -rf removes it; a failed removal makes the exit code 2.
    if (::chdir("/") != 0)
        return 2;
    const std::string clean = std::string("rm -rf ") + folder;
    return std::system(clean.c_str()) == 0 ? 0 : 2;
}

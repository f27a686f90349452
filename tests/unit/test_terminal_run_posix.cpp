// The tool in a terminal window of its own, with stand-ins for the terminals
// that Debian ships as x-terminal-emulator: whatever the terminal does with
// its command line, the tool gets the image's name byte for byte, in the
// first terminal that comes up, and only once.
#include "FakeTool.h"
#include "ScratchFolder.h"
#include "platform/process/PrivateFolder_posix.h"
#include "platform/process/TerminalRun_posix.h"
#include "platform/process/ToolProcess.h"
#include "platform/process/ToolReport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Children of this process that ended and were never awaited.
int zombies() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        count += state == 'Z' && parent == ::getpid();
    }
    return count;
}

// Launchers that end after the result are reaped on a thread of their own:
// on a loaded machine, a moment later.
bool zombiesAreReaped() {
    for (int i = 0; i < 100; ++i) {
        if (zombies() == 0)
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// A display, and terminals of the test's choice on the PATH.
class TerminalRun : public ::testing::Test {
protected:
    void SetUp() override {
        tool.placeIn(folder.path());
        std::filesystem::create_directory(bin.path() + "/bin");
        log = bin.path() + "/terminals";
        savedPath = testsystem::getEnv("PATH");
        savedDisplay = testsystem::getEnv("DISPLAY");
        testsystem::setEnv("PATH", bin.path() + "/bin:" + savedPath);
        testsystem::setEnv("DISPLAY", ":talvern-test");
        talvern::terminalrun::setCallDeadline(1500ms);
        folder.enter();
    }
    void TearDown() override {
        testsystem::setEnv("PATH", savedPath);
        testsystem::setEnv("DISPLAY", savedDisplay);
        talvern::terminalrun::setCallDeadline(10s);
    }

    // Puts a stand-in terminal of this kind on the PATH under this name.
    void terminal(const std::string& name, const std::string& kind) {
        const std::string path = bin.path() + "/bin/" + name;
        std::ofstream(path) << "#!/bin/sh\nexec '" << STAND_IN_TERMINAL << "' " << kind << " '"
                            << log << "' \"$@\"\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    std::int32_t run(const std::string& image = "update.dat") {
        error.clear();
        return talvern::runTool(image, "2 7 0", error);
    }

    // The terminals that ran the helper, in order.
    std::vector<std::string> terminalsThatRan() const {
        std::vector<std::string> kinds;
        std::ifstream in(log);
        for (std::string kind; std::getline(in, kind);)
            kinds.push_back(kind);
        return kinds;
    }

    FakeTool tool;
    ScratchFolder bin;
    ScratchFolder folder; // made last: the current folder
    std::string log;
    std::string error;
    std::string savedPath;
    std::string savedDisplay;
};

TEST_F(TerminalRun, EveryTerminalHandsTheToolTheExactWords) {
    const std::string images[] = {"update.dat",          "a\\b.dat",           "new\nline.dat",
                                  "tab\there.dat",       "it's.dat",           "say \"hi\".dat",
                                  "$(touch x).dat",      "\xff\xfe latin.dat", "-e",
                                  "\x1b]0;title\x07.dat"};
    for (const char* kind : {"faithful", "reparsing", "refuses-T"}) {
        terminal("x-terminal-emulator", kind);
        for (const std::string& image : images) {
            tool.forget();
            EXPECT_EQ(run(image), 0) << kind << ": " << error;
            EXPECT_EQ(tool.words(), (std::vector<std::string>{image, "2", "7", "0"})) << kind;
            EXPECT_TRUE(testsystem::sameFolder(tool.folder(), folder.path()));
        }
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "/x"));
        const auto ran = terminalsThatRan();
        EXPECT_EQ(ran.size(), std::size(images));
        EXPECT_EQ(ran.back(), kind);
        // What a terminal that names its window after its program shows.
        std::ifstream names(log + ".names");
        for (std::string name; std::getline(names, name);)
            EXPECT_EQ(name, "dl_kx_pc.exe") << kind;
        std::filesystem::remove(log);
        std::filesystem::remove(log + ".names");
    }
}

TEST_F(TerminalRun, XtermRunsTheToolWhereTheDesktopsTerminalNeverCalls) {
    terminal("xterm", "faithful");
    for (const char* kind : {"fails", "returns", "ignores-e", "late"}) {
        terminal("x-terminal-emulator", kind);
        std::string runs = bin.path() + "/runs";
        testsystem::setEnv("FAKE_TOOL_RUNS", runs);
        // A launcher that fails is given up at once, and one that keeps
        // silent at its deadline, whether or not it has returned. The failing
        // one gets a deadline far beyond what any loaded machine needs for a
        // run, so that "at once" and "at the deadline" stay apart.
        const bool fails = std::string(kind) == "fails";
        const auto deadline = fails ? 60s : 1500ms;
        talvern::terminalrun::setCallDeadline(deadline);
        const auto started = Clock::now();
        EXPECT_EQ(run(), 0) << kind << ": " << error;
        const auto took = Clock::now() - started;
        EXPECT_EQ(tool.words(), (std::vector<std::string>{"update.dat", "2", "7", "0"})) << kind;
        if (fails)
            EXPECT_LT(took, deadline) << kind;
        else
            EXPECT_GE(took, deadline) << kind;
        // A helper that calls after its deadline runs nothing.
        std::this_thread::sleep_for(std::string(kind) == "late" ? 3s : 0s);
        std::ifstream in(runs);
        int count = 0;
        for (std::string line; std::getline(in, line);)
            ++count;
        EXPECT_EQ(count, 1) << kind;
        EXPECT_TRUE(zombiesAreReaped()) << kind;
        EXPECT_EQ(terminalsThatRan(), (std::vector<std::string>{"faithful"})) << kind;
        std::filesystem::remove(log);
        std::filesystem::remove(runs);
        testsystem::unsetEnv("FAKE_TOOL_RUNS");
    }
}

TEST_F(TerminalRun, WithoutAnyTerminalTheToolRunsAloneAndTheTechnicianIsTold) {
    terminal("x-terminal-emulator", "fails");
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(), 0) << error;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(tool.ran());
    EXPECT_NE(said.find("ohne Fenster"), std::string::npos) << said;
}

// Closing the window (konsole kills what runs in it) does not end a tool that
// ignores its hang-up: the run ends with the tool, and never as a success.
TEST_F(TerminalRun, AClosedWindowEndsTheRunOnlyWhenTheToolHasEnded) {
    terminal("x-terminal-emulator", "kills-helper");
    tool.ignoreHangup();
    tool.takeMilliseconds(3000);
    const auto started = Clock::now();
    EXPECT_EQ(run(), talvern::toolreport::kEndNotKnown);
    EXPECT_TRUE(tool.ended());
    EXPECT_GE(Clock::now() - started, 3000ms);
    EXPECT_EQ(terminalsThatRan(), (std::vector<std::string>{"kills-helper"}));
}

// A window that stays open after the tool has ended neither holds the
// result back nor stays a zombie once the technician closes it.
TEST_F(TerminalRun, AWindowThatStaysOpenHoldsNothingBack) {
    terminal("x-terminal-emulator", "stays-open");
    tool.exitWith(4);
    // Should the result wait for the window, the technician closes it after
    // a while, and the window's being closed before the result came shows it.
    std::atomic<bool> resultCame{false};
    std::thread technician([&] {
        for (int i = 0; i < 300 && !resultCame; ++i)
            std::this_thread::sleep_for(100ms);
        std::ofstream(log + ".close").flush();
    });
    EXPECT_EQ(run(), 4) << error;
    const bool closedBeforeTheResult = std::filesystem::exists(log + ".closed");
    resultCame = true;
    technician.join(); // closes the window now
    EXPECT_FALSE(closedBeforeTheResult) << "the result waited for the window";
    for (int i = 0; i < 100 && !std::filesystem::exists(log + ".closed"); ++i)
        std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(std::filesystem::exists(log + ".closed"));
    EXPECT_TRUE(zombiesAreReaped()) << "the closed window's launcher stays a zombie";
}

TEST_F(TerminalRun, TheToolsEndComesBackThroughTheWindow) {
    terminal("x-terminal-emulator", "faithful");
    tool.exitWith(5);
    EXPECT_EQ(run(), 5);
    tool.exitWith(0);
    tool.dieBy(SIGSEGV);
    EXPECT_EQ(run(), -139);
    std::filesystem::remove("dl_kx_pc.exe");
    std::ofstream("dl_kx_pc.exe") << "#!/bin/sh\n";
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(error, "Permission denied");
}

// A run that was killed leaves its private folder behind; the program's
// first run clears it, and leaves alone those of programs that still live.
TEST_F(TerminalRun, FoldersOfDeadRunsAreCleared) {
    const std::string tmp = bin.path() + "/tmp";
    std::filesystem::create_directory(tmp);
    const std::string savedTmp = testsystem::getEnv("TMPDIR");
    testsystem::setEnv("TMPDIR", tmp);
    const std::string dead = tmp + "/talvern-tool-999999999-AbC123";
    const std::string living = tmp + "/talvern-tool-1-XyZ789"; // init never ends
    for (const std::string& f : {dead, living}) {
        std::filesystem::create_directory(f);
        std::ofstream(f + "/status") << "0\n";
    }
    talvern::PrivateFolder::clearAbandoned();
    testsystem::setEnv("TMPDIR", savedTmp);
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(living));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(tmp))
        left.push_back(entry.path().string());
    EXPECT_EQ(left, (std::vector<std::string>{living}));
}

} // namespace

#include "FakeTool.h"
#include "ScratchFolder.h"
#include "platform/process/ToolProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

// A tool that a signal ends answers a negative number that is never -1, so
// that it cannot pass for a failed start.
TEST(ToolProcessPosix, AToolEndedByASignalAnswersMinus128MinusTheSignal) {
    FakeTool tool;
    ScratchFolder folder;
    tool.placeIn(folder.path());
    for (int signal : {SIGSEGV, SIGKILL, SIGABRT}) {
        tool.dieBy(signal);
        std::string error;
        EXPECT_EQ(talvern::runTool("update.dat", "2 7 0", error), -(128 + signal));
        EXPECT_EQ(error, "");
    }
}

// Without a terminal window the tool reads nothing of the program's: a tool
// that waits for keys would otherwise hold the program as long as its input
// stays open, and a program in the background would be stopped with it.
TEST(ToolProcessPosix, AToolThatReadsItsInputDoesNotHoldTheProgram) {
    FakeTool tool;
    ScratchFolder folder;
    tool.placeIn(folder.path());
    tool.readInput();
    int input[2];
    ASSERT_EQ(::pipe(input), 0); // the program's input: open, and nothing comes
    const int saved = ::dup(STDIN_FILENO);
    ::dup2(input[0], STDIN_FILENO);
    std::string error;
    const auto result = talvern::runTool("update.dat", "2 7 0", error);
    ::dup2(saved, STDIN_FILENO);
    for (int fd : {input[0], input[1], saved})
        ::close(fd);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(tool.ran());
}

// The technician's tool is a Windows program: it runs through Wine, and its
// exit code comes back whole, as on Windows.
TEST(ToolProcessPosix, AWindowsToolRunsThroughWineWithItsWholeExitCode) {
#ifndef FAKE_TOOL_WINDOWS
    GTEST_SKIP() << "no MinGW-w64 at build time";
#else
    if (std::system("command -v wine >/dev/null") != 0)
        GTEST_SKIP() << "no Wine";
    FakeTool tool; // for its record; the Windows build of it takes the tool's place
    ScratchFolder folder;
    std::filesystem::copy_file(FAKE_TOOL_WINDOWS, folder.path() + "/dl_kx_pc.exe");
    for (int code : {0, 3, 300, -1073741819}) {
        tool.exitWith(code);
        std::string error;
        EXPECT_EQ(talvern::runTool("Übung 1.dat", "4 7 3", error), code);
    }
    EXPECT_EQ(tool.words(), (std::vector<std::string>{"Übung 1.dat", "4", "7", "3"}));
#endif
}

// The children of this process, as the kernel lists them.
std::vector<pid_t> childrenOfThisProcess() {
    std::vector<pid_t> children;
    std::ifstream list("/proc/self/task/" + std::to_string(::getpid()) + "/children");
    for (pid_t pid = 0; list >> pid;)
        children.push_back(pid);
    return children;
}

// Under Wine the tool runs far from the program, its own process: whatever
// dies between them, here the runner, the run ends only with the tool, and
// says that how it ended is not known.
TEST(ToolProcessPosix, AWindowsToolsRunEndsWithTheToolWhateverDiesBeforeIt) {
#ifndef FAKE_TOOL_WINDOWS
    GTEST_SKIP() << "no MinGW-w64 at build time";
#else
    if (std::system("command -v wine >/dev/null") != 0)
        GTEST_SKIP() << "no Wine";
    FakeTool tool;
    ScratchFolder folder;
    std::filesystem::copy_file(FAKE_TOOL_WINDOWS, folder.path() + "/dl_kx_pc.exe");
    tool.exitWith(0);
    tool.takeMilliseconds(3000);
    std::thread killer([&]() {
        for (int i = 0; i < 600 && !tool.ran(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (pid_t child : childrenOfThisProcess())
            ::kill(child, SIGKILL); // the program's only child: the runner
    });
    std::string error;
    const auto result = talvern::runTool("update.dat", "2 7 0", error);
    killer.join();
    EXPECT_TRUE(tool.ended()) << "the run ended before the tool";
    EXPECT_EQ(result, -128);
#endif
}

#include "FakeTool.h"
#include "ScratchFolder.h"
#include "platform/ToolProcess.h"

#include <gtest/gtest.h>

#include <csignal>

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

#include "FakeTool.h"
#include "ScratchFolder.h"
#include "platform/process/ToolProcess.h"

#include <gtest/gtest.h>

// Exit codes are 32 bits on Windows: one with the top bit set (a crashed
// tool, 0xC0000005) is negative, and -1 itself cannot be told from a failed start.
TEST(ToolProcessWin32, ExitCodesKeepTheirThirtyTwoBits) {
    FakeTool tool;
    ScratchFolder folder;
    tool.placeIn(folder.path());
    std::string error;
    tool.exitWith(-1073741819);
    EXPECT_EQ(talvern::runTool("update.dat", "2 7 0", error), -1073741819);
    tool.exitWith(-1);
    EXPECT_EQ(talvern::runTool("update.dat", "2 7 0", error), -1);
    EXPECT_TRUE(tool.ran());
}

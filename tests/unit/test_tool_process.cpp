#include "FakeTool.h"
#include "ScratchFolder.h"
#include "platform/ToolProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

using namespace talvern;

namespace {

TEST(CommandText, QuotesOnlyANameThatWouldNotStayOneWord) {
    struct Row {
        const char* image;
        const char* text;
    } rows[] = {
        {"update.dat", "update.dat 2 7 0"},
        {"Übertragung_ß.dat", "Übertragung_ß.dat 2 7 0"},
        {"x 4 7 3.dat", "\"x 4 7 3.dat\" 2 7 0"},
        {"tab\there.dat", "\"tab\there.dat\" 2 7 0"},
        {"say \"hi\".dat", "\"say \\\"hi\\\".dat\" 2 7 0"},
        {"a b\\", "\"a b\\\\\" 2 7 0"},
        {"a\\b.dat", "a\\b.dat 2 7 0"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(commandText(r.image, "2 7 0"), r.text) << r.image;
}

class ToolProcess : public ::testing::Test {
protected:
    void SetUp() override { tool.placeIn(folder.path()); }
    std::int32_t run(const std::string& image = "update.dat") {
        error.clear();
        return runTool(image, "2 7 0", error);
    }

    FakeTool tool;
    ScratchFolder folder;
    std::string error;
};

TEST_F(ToolProcess, HandsTheImageAndTheNumbersOverAsWordsOfTheirOwn) {
    const char* images[] = {"update.dat", "x 4 7 3.dat", "say \"hi\" and \\ more.dat",
                            "Übertragung ß.dat", "--help"};
    for (const char* image : images) {
        EXPECT_EQ(run(image), 0);
        EXPECT_EQ(tool.words(), (std::vector<std::string>{image, "2", "7", "0"}));
        EXPECT_EQ(tool.folder(), folder.path());
    }
}

TEST_F(ToolProcess, AnswersTheToolsExitCode) {
    struct Row {
        int exit;
        int signal;
        std::int32_t result;
    } rows[] = {{0, 0, 0}, {3, 0, 3}, {255, 0, 255}, {0, SIGSEGV, -(128 + SIGSEGV)},
                {0, SIGKILL, -(128 + SIGKILL)}};
    for (const Row& r : rows) {
        ::unsetenv("FAKE_TOOL_SIGNAL");
        tool.exitWith(r.exit);
        if (r.signal)
            tool.dieBy(r.signal);
        EXPECT_EQ(run(), r.result) << r.exit << " / " << r.signal;
        EXPECT_EQ(error, "");
    }
}

TEST_F(ToolProcess, LooksInTheCurrentFolderOnly) {
    ScratchFolder elsewhere; // now the current folder, without the tool
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (folder.path() + ":" + path).c_str(), 1);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(tool.ran());
    ::setenv("PATH", path.c_str(), 1);
}

TEST_F(ToolProcess, AToolThatCannotBeStartedAnswersMinusOne) {
    ScratchFolder elsewhere;
    struct Row {
        const char* what;
        void (*make)();
    } rows[] = {
        {"a folder", []() { ::mkdir("dl_kx_pc.exe", 0755); }},
        {"a file that is no program", []() {
             std::ofstream("dl_kx_pc.exe") << "no program";
             ::chmod("dl_kx_pc.exe", 0755);
         }},
    };
    for (const Row& r : rows) {
        std::system("rm -rf dl_kx_pc.exe");
        r.make();
        EXPECT_EQ(run(), -1) << r.what;
        EXPECT_EQ(error, "Exec format error") << r.what;
    }
}

} // namespace

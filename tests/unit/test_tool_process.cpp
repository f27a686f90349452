// What the download run relies on from starting the tool. The same cases run
// against every backend: posix_spawn here, CreateProcessA under Windows.
#include "FakeTool.h"
#include "ScratchFolder.h"
#include "TestSystem.h"
#include "platform/process/ToolProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace talvern;
using testsystem::sameFolder;

namespace {

TEST(CommandText, QuotesOnlyANameThatWouldNotStayOneWord) {
    // Each row pairs an image name with the command text expected for it: a name is quoted only
    // when a space or tab would split it into words, as "x 4 7 3.dat" would otherwise pass for
    // four words that look like the numbers. A quote inside is escaped with a backslash, and a
    // backslash before the closing quote is doubled ("a b\\" ends in two before the quote). A lone
    // backslash elsewhere ("a\b.dat") and non-ASCII letters stay as they are.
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
        // Cleared first, so that a check of the error sees only what this run wrote.
        error.clear();
        return runTool(image, "2 7 0", error);
    }

    FakeTool tool;
    // Declared last, so it is constructed last and stays the current folder, with the tool placed
    // in it, for the whole test.
    ScratchFolder folder;
    std::string error;
};

TEST_F(ToolProcess, HandsTheImageAndTheNumbersOverAsWordsOfTheirOwn) {
    // Spaces, quotes, backslashes, a trailing backslash, non-ASCII letters and a word starting
    // with "--" must each reach the tool as one unchanged word, in the folder the run started
    // from.
    const char* images[] = {"update.dat",        "x 4 7 3.dat", "say \"hi\" and \\ more.dat",
                            "Übertragung ß.dat", "--help",      "trailing\\"};
    for (const char* image : images) {
        EXPECT_EQ(run(image), 0) << error;
        EXPECT_EQ(tool.words(), (std::vector<std::string>{image, "2", "7", "0"}));
        EXPECT_TRUE(sameFolder(tool.folder(), folder.path())) << tool.folder();
    }
}

// Codes from 0 to 255 come back unchanged, and the error stays empty because the tool did start.
TEST_F(ToolProcess, AnswersTheToolsExitCode) {
    for (int code : {0, 3, 255}) {
        tool.exitWith(code);
        EXPECT_EQ(run(), code);
        EXPECT_EQ(error, "");
    }
}

TEST_F(ToolProcess, LooksInTheCurrentFolderOnly) {
    ScratchFolder elsewhere; // now the current folder, without the tool
    const std::string path = testsystem::getEnv("PATH");
#ifdef _WIN32
    const char separator = ';';
#else
    const char separator = ':';
#endif
    // The tool's folder is put first on PATH, yet the run must still fail with "No such file or
    // directory": only the current folder is searched.
    testsystem::setEnv("PATH", folder.path() + separator + path);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(tool.ran());
    // EXPECT, not ASSERT, above: a failed check goes on to here, so PATH is restored for later
    // tests.
    testsystem::setEnv("PATH", path);
}

TEST_F(ToolProcess, AToolThatCannotBeStartedAnswersMinusOne) {
    ScratchFolder elsewhere;
#ifdef _WIN32
    const char* denied = "Exec format error"; // Windows' table has no text of its own for it
#else
    const char* denied = "Permission denied";
#endif
    struct Row {
        const char* what;
        // A plain function pointer; the captureless lambdas in the rows convert to it.
        void (*make)();
        const char* error;
    } rows[] = {
        {"a folder", []() { std::filesystem::create_directory("dl_kx_pc.exe"); }, denied},
        {"a file that is no program",
         []() {
             std::ofstream("dl_kx_pc.exe") << "no program";
             // Made executable, so that the start fails on the content ("Exec format error") and
             // not on a missing permission.
             std::filesystem::permissions("dl_kx_pc.exe", std::filesystem::perms::owner_all);
         },
         "Exec format error"},
    };
    for (const Row& r : rows) {
        // remove_all clears whichever the previous row left, a folder or a file.
        std::filesystem::remove_all("dl_kx_pc.exe");
        r.make();
        EXPECT_EQ(run(), -1) << r.what;
        EXPECT_EQ(error, r.error) << r.what;
    }
}

} // namespace

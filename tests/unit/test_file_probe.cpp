// A listed file as the main window looks at it when it is clicked.
#include "ScratchFolder.h"
#include "platform/files/FileProbe.h"

#include <gtest/gtest.h>

#include <filesystem>

using talvern::FileKind;
using talvern::probeFile;

// Only a plain file reports a size, in bytes: "ü" is two bytes in UTF-8, so Übung.dat has size 2.
TEST(FileProbe, PlainFilesHaveTheirSizeEverythingElseIsMissing) {
    ScratchFolder folder;
    folder.write("five.dat", "12345");
    folder.write("empty.dat");
    folder.write("Übung.dat", "ü");
    // A folder, like a name that does not exist, must come back as Missing with size 0.
    std::filesystem::create_directory("folder.dat");
    struct Row {
        const char* name;
        FileKind kind;
        std::int64_t size;
    } rows[] = {
        {"five.dat", FileKind::Plain, 5},   {"empty.dat", FileKind::Plain, 0},
        {"Übung.dat", FileKind::Plain, 2},  {"folder.dat", FileKind::Missing, 0},
        {"gone.dat", FileKind::Missing, 0},
    };
    // Each row is probed by its bare name, and its name is printed with any failure.
    for (const Row& r : rows) {
        const auto probe = probeFile(r.name);
        EXPECT_EQ(probe.kind, r.kind) << r.name;
        EXPECT_EQ(probe.size, r.size) << r.name;
    }
}

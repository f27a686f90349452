// Names that became something other than a plain file after the list was
// read: none of them may hold the program.
#include "ScratchFolder.h"
#include "platform/files/FileProbe.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using talvern::FileKind;
using talvern::probeFile;

TEST(FileProbePosix, PipesDevicesAndLinksToThemAreMissingAndNeverWaitedFor) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo("pipe.dat", 0644), 0); // an open for reading would wait for a writer
    ASSERT_EQ(::symlink("/dev/zero", "device.dat"), 0);
    ASSERT_EQ(::symlink("pipe.dat", "to-pipe.dat"), 0);
    for (const char* name : {"pipe.dat", "device.dat", "to-pipe.dat"})
        EXPECT_EQ(probeFile(name).kind, FileKind::Missing) << name;
}

TEST(FileProbePosix, AFileThatCannotBeReadIsNamedSo) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    ScratchFolder folder;
    folder.write("locked.dat", "x");
    ::chmod("locked.dat", 0);
    EXPECT_EQ(probeFile("locked.dat").kind, FileKind::Unreadable);
}

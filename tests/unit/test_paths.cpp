/*
 * Checks that bareFileName keeps what follows a path's last separator; Windows-style paths are
 * tried only when kPathSeparators holds a backslash, otherwise backslash and colon stay inside the
 * name.
 */
#include "platform/files/Paths.h"

#include <gtest/gtest.h>

#include <string>

using talvern::bareFileName;

TEST(Paths, BareFileNameIsThePartAfterTheLastSeparator) {
    EXPECT_EQ(bareFileName("update.dat"), "update.dat");
    EXPECT_EQ(bareFileName("/srv/images/update.dat"), "update.dat");
    // A trailing separator leaves nothing after it, so the result is empty.
    EXPECT_EQ(bareFileName("/srv/images/"), "");
    EXPECT_EQ(bareFileName(""), "");
}

TEST(Paths, BackslashAndColonDivideOnlyWhereThePlatformSaysSo) {
    const std::string sep = talvern::kPathSeparators;
    if (sep.find('\\') != std::string::npos) {
        EXPECT_EQ(bareFileName("C:\\images\\update.dat"), "update.dat");
        EXPECT_EQ(bareFileName("C:update.dat"), "update.dat");
    } else {
        EXPECT_EQ(bareFileName("/tmp/a\\b:c.dat"), "a\\b:c.dat");
    }
}

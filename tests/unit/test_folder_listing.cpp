/*
 * Checks which entries listFiles returns: plain and read-only files of any extension and with
 * non-ASCII names, but neither hidden files nor folders, and nothing for a folder that cannot be
 * opened.
 */
#include "ScratchFolder.h"
#include "platform/files/FolderListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

void hide(const std::string& name) {
#ifdef _WIN32
    // Windows hides by attribute rather than by name, so the file is marked hidden there.
    SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_HIDDEN);
#else
    (void)name; // the leading dot hides it
#endif
}

TEST(FolderListing, ListsNormalAndReadOnlyFilesOnly) {
    ScratchFolder folder;
    for (const char* name : {"b.dat", "A.DAT", "notes.txt", "Übung.dat", ".hidden.dat"})
        folder.write(name);
    hide(".hidden.dat");
    folder.write("readonly.dat");
    fs::permissions("readonly.dat", fs::perms::owner_read);
    fs::create_directory("folder.dat");

    auto names = talvern::listFiles(folder.path());
    // Sorted so the comparison does not hang on listing order; bytewise, "A.DAT" comes before
    // "b.dat" and "Übung.dat" comes last.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.DAT", "b.dat", "notes.txt", "readonly.dat",
                                               "Übung.dat"}));
    fs::permissions("readonly.dat", fs::perms::owner_all);
}

TEST(FolderListing, AFolderThatCannotBeReadListsNothing) {
    EXPECT_TRUE(talvern::listFiles((fs::temp_directory_path() / "talvern-no-such-folder").string())
                    .empty());
}

} // namespace

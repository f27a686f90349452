/*
 * Tests FileList and maskMatches: how masks match names, how read() fills the list from the
 * current folder, how selection behaves, and how pick() moves the list's folder, mask and
 * selection. Each TempFolder is assumed to become the current folder when made, so a FileList read
 * right after it lists that folder. The FileListPick fixture keeps two folders: the list starts in
 * one, and picks reach into the other.
 */
#include "TempFolder.h"
#include "platform/Exceptions.h"
#include "platform/ui/FileList.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using talvern::EInOutError;
using talvern::FileList;
using talvern::maskMatches;

namespace {

// "[1]" in a mask matches itself only, and "*" may match nothing, so "*.dat" matches ".dat".
// "*a*b*c" needs a, b and c in that order.
TEST(FileListMask, MatchesWildcardsWithoutRegardToCase) {
    struct Row {
        const char* mask;
        const char* name;
        bool matches;
    } rows[] = {
        {"*.dat", "update.dat", true},
        {"*.dat", "UPDATE.DAT", true},
        {"*.dat", "update.dat.bak", false},
        {"*.dat", "update.da", false},
        {"*.dat", ".dat", true},
        {"image?.dat", "image1.dat", true},
        {"image?.dat", "image12.dat", false},
        {"notes.txt", "NOTES.TXT", true},
        {"a[1].dat", "a[1].dat", true},
        {"a[1].dat", "a1.dat", false},
        {"*a*b*c", "xxaxxbxxc", true},
        {"*a*b*c", "xxaxxcxxb", false},
    };
    // Streaming the mask and name tells which row failed.
    for (const Row& r : rows)
        EXPECT_EQ(maskMatches(QString(r.mask), QString(r.name)), r.matches)
            << r.mask << " / " << r.name;
}

TEST(FileListRead, ListsMatchingNormalAndReadOnlyFilesSortedWithoutRegardToCase) {
    TempFolder folder;
    // Besides "folder.dat" and the read-only file, only the ".dat" names other than ".hidden.dat"
    // are expected. ".bak", ".txt" and the dot-file are left out.
    for (const char* name : {"b.dat", "A.DAT", "c.Dat", ".hidden.dat", "notes.txt", "x.dat.bak",
                             "Ölfass.DAT", "ZEBRA.dat", "äpfel.dat", "ß.txt"})
        folder.write(name);
    // A folder whose name fits the mask is still not listed.
    folder.folder("folder.dat");
    // A file its owner can only read is listed like any other.
    QFile::setPermissions(folder.write("readonly.dat"), QFile::ReadOwner);

    FileList list;
    list.read();
    // Compared as folded: "Ä" and "Ö" come after "z".
    EXPECT_EQ(list.entries(), (QStringList{"A.DAT", "b.dat", "c.Dat", "readonly.dat", "ZEBRA.dat",
                                           "äpfel.dat", "Ölfass.DAT"}));
    EXPECT_EQ(list.folder(), folder.path());
    EXPECT_EQ(list.mask(), "*.dat");
}

TEST(FileListRead, EntersItsFolderAndClearsTheSelection) {
    TempFolder folder;
    folder.write("one.dat");
    FileList list;
    list.read();
    list.select(0);
    EXPECT_EQ(list.selectedPath(), folder.file("one.dat"));

    // read() must enter the list's own folder, not list whatever folder is current at the time.
    QDir::setCurrent(QDir::tempPath());
    list.read();
    EXPECT_EQ(QDir::currentPath(), folder.path());
    EXPECT_EQ(list.selectedIndex(), -1);
    EXPECT_EQ(list.selectedPath(), "");
}

TEST(FileListRead, SelectingOutsideTheListSelectsNothing) {
    TempFolder folder;
    folder.write("one.dat");
    FileList list;
    list.read();
    // -1 and indexes past the last entry (the list has one) all leave nothing selected.
    for (int index : {-1, 1, 7}) {
        list.select(index);
        EXPECT_EQ(list.selectedIndex(), -1);
        EXPECT_EQ(list.selectedPath(), "");
    }
}

// A list read in its folder, with a second folder of images beside it.
class FileListPick : public ::testing::Test {
protected:
    void SetUp() override {
        here.write("local.dat");
        here.write("notes.txt");
        other.write("Update.dat");
        other.write("second.dat");
        other.write("readme.txt");
        // The list starts in "here". Its only ".dat" file is "local.dat".
        QDir::setCurrent(here.path());
        list.read();
    }
    // Checks that folder, mask, entries and current folder are all as SetUp left them.
    void expectUnchanged(const QStringList& entries) {
        EXPECT_EQ(list.folder(), here.path());
        EXPECT_EQ(list.mask(), "*.dat");
        EXPECT_EQ(list.entries(), entries);
        EXPECT_EQ(QDir::currentPath(), here.path());
    }

    TempFolder other;
    TempFolder here; // made last, so it is the current folder
    FileList list;
};

TEST_F(FileListPick, AnImageInAnotherFolderMovesListAndCurrentFolderThere) {
    list.pick(other.file("Update.dat"));
    EXPECT_EQ(list.folder(), other.path());
    EXPECT_EQ(QDir::currentPath(), other.path());
    // Sorted without regard to case, so "second.dat" precedes "Update.dat". "readme.txt" is hidden
    // by the mask.
    EXPECT_EQ(list.entries(), (QStringList{"second.dat", "Update.dat"}));
    EXPECT_EQ(list.selectedPath(), other.file("Update.dat"));
    EXPECT_EQ(list.mask(), "*.dat");
}

TEST_F(FileListPick, TheSelectedEntryAgainChangesNothing) {
    list.pick(here.file("local.dat"));
    // The entries below still lack "late.dat", so a second pick of the selected file does no read.
    // An empty path also keeps the selection.
    here.write("late.dat"); // a re-read would show it
    list.pick(here.file("local.dat"));
    EXPECT_EQ(list.entries(), QStringList{"local.dat"});
    EXPECT_EQ(list.selectedPath(), here.file("local.dat"));
    list.pick("");
    EXPECT_EQ(list.selectedPath(), here.file("local.dat"));
}

// On POSIX "a.dat" and "A.dat" are two files: the picked one is the one the
// tool gets, never its namesake in another case.
TEST_F(FileListPick, NamesThatDifferOnlyByCaseAreTwoFiles) {
    // Gives "Update.dat" a lower-case namesake in the same folder.
    other.write("update.dat", "lower");
    list.pick(other.file("update.dat"));
    EXPECT_EQ(list.selectedPath(), other.file("update.dat"));
    list.pick(other.file("Update.dat"));
    EXPECT_EQ(list.selectedPath(), other.file("Update.dat"));
    // "UPDATE.dat" does not exist even though it matches the others without regard to case. The
    // pick throws, and the earlier selection stays.
    EXPECT_THROW(list.pick(other.file("UPDATE.dat")), EInOutError);
    EXPECT_EQ(list.selectedPath(), other.file("Update.dat"));
}

TEST_F(FileListPick, AFolderBecomesTheListsFolderWithNothingSelected) {
    // Selects first, so the test shows that picking a folder clears a selection.
    list.select(0);
    list.pick(other.path());
    EXPECT_EQ(list.folder(), other.path());
    EXPECT_EQ(QDir::currentPath(), other.path());
    EXPECT_EQ(list.entries().size(), 2);
    EXPECT_EQ(list.selectedIndex(), -1);
}

TEST_F(FileListPick, AFileTheMaskHidesBecomesTheMaskForGood) {
    // "*.dat" hides "readme.txt", so the mask becomes that exact name.
    list.pick(other.file("readme.txt"));
    EXPECT_EQ(list.mask(), "readme.txt");
    EXPECT_EQ(list.entries(), QStringList{"readme.txt"});
    EXPECT_EQ(list.selectedPath(), other.file("readme.txt"));

    // Later picks of files the list does not show replace the mask again.
    list.pick(other.file("second.dat"));
    EXPECT_EQ(list.mask(), "second.dat");
    EXPECT_EQ(list.entries(), QStringList{"second.dat"});
    EXPECT_EQ(list.selectedPath(), other.file("second.dat"));
}

TEST_F(FileListPick, AMissingFileOrFolderFailsAndLeavesEverythingAsItWas) {
    // One missing file in an existing folder, and one file whose folder is missing. Each must
    // throw and leave list and current folder untouched.
    const QString paths[] = {other.file("missing.dat"), other.file("nofolder/update.dat")};
    for (const QString& path : paths) {
        try {
            list.pick(path);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), "Datei nicht gefunden");
        }
        expectUnchanged(QStringList{"local.dat"});
    }
}

} // namespace

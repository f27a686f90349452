#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace talvern {

// True when a file name matches a mask of "*" and "?" wildcards, ignoring case.
bool maskMatches(QStringView mask, QStringView name);

// The files of one folder that match a mask, and the one entry the user chose.
//
// Keeps the process's current folder equal to the folder it shows: every
// reading of the list enters its folder first, and a pick that fails leaves
// the current folder as it was. The download relies on this, since it names
// both the image and the tool without a folder.
class FileList {
public:
    // Takes the current folder and the mask "*.dat"; does not read yet.
    FileList();

    const QString& folder() const { return folder_; }
    const QString& mask() const { return mask_; }
    const QStringList& entries() const { return entries_; }
    // An entry's name as the file system has it (UTF-8 on Windows; on POSIX
    // whatever bytes it holds, which the shown entry may not carry whole).
    const std::string& entryBytes(int index) const {
        return bytes_[static_cast<std::size_t>(index)];
    }

    // Enters the folder and lists its normal and read-only files that match
    // the mask, sorted by name without regard to case. Clears the selection.
    void read();

    int selectedIndex() const { return selected_; }
    void select(int index); // -1, or an index outside the list, selects nothing

    // The folder joined with the selected entry; empty when nothing is selected.
    QString selectedPath() const;

    // Takes a path chosen in the file-open dialog: moves to its folder (or
    // into it, when it names a folder), selects the file, and makes its name
    // the mask when the current mask hides it. Throws EInOutError when the
    // file or folder cannot be found; everything then stays as it was.
    void pick(const QString& path);

private:
    int indexOf(const QString& name) const;

    QString folder_;
    QString mask_;
    QStringList entries_;
    std::vector<std::string> bytes_;
    int selected_ = -1;
};

} // namespace talvern

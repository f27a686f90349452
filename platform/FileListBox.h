#pragma once

#include "platform/FileList.h"

#include <QListWidget>

namespace talvern {

// The list box that shows a FileList. It reads its list once when created,
// from the current folder; after that only a pick reads it again.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    const FileList& fileList() const { return list_; }
    QString selectedPath() const { return list_.selectedPath(); }

    // See FileList::pick. Does not count as a selection by the user.
    void pick(const QString& path);

signals:
    // The user changed the selection with the mouse or the keyboard.
    void userSelectionChanged();

private:
    void showList();

    FileList list_;
};

} // namespace talvern

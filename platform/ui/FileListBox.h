#pragma once

#include "platform/ui/FileList.h"

#include <QListView>

class QStringListModel;

namespace talvern {

// The list box that shows a FileList. It reads its list once when created,
// from the current folder; after that only a pick reads it again. A view over
// a list of strings: a folder of 100 000 images shows as fast as it is read.
class FileListBox : public QListView {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString selectedPath() const { return list_.selectedPath(); }

    int count() const;
    QString entry(int row) const;
    const std::string& entryBytes(int row) const { return list_.entryBytes(row); }
    bool isSelected(int row) const;
    int rowOf(const QString& entry) const; // -1 when the list does not show it

    // See FileList::pick. Does not count as a selection by the user.
    void pick(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

signals:
    // The user changed the selection with the mouse or the keyboard.
    void userSelectionChanged();

private:
    void showList();

    FileList list_;
    QStringListModel* model_;
};

} // namespace talvern

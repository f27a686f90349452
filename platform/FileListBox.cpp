/*
 * Shows a FileList's names as single-selection rows; the constructor and pick rebuild the rows
 * from the list, and a selection the user makes is passed to the list and signalled.
 */
#include "platform/FileListBox.h"

#include <QSignalBlocker>

namespace talvern {

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    list_.read();
    showList();
    connect(this, &QListWidget::itemSelectionChanged, this, [this]() {
        const auto chosen = selectedItems();
        list_.select(chosen.isEmpty() ? -1 : row(chosen.first()));
        emit userSelectionChanged();
    });
}

void FileListBox::pick(const QString& path) {
    list_.pick(path);
    showList();
}

void FileListBox::showList() {
    // Without the blocker, clear and setCurrentRow would run the selection handler and signal a
    // choice the user never made.
    const QSignalBlocker quiet(this);
    clear();
    addItems(list_.entries());
    if (list_.selectedIndex() >= 0) {
        setCurrentRow(list_.selectedIndex());
        scrollToItem(item(list_.selectedIndex()));
    }
}

} // namespace talvern

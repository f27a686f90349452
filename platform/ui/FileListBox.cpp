#include "platform/ui/FileListBox.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStringListModel>

namespace talvern {

FileListBox::FileListBox(QWidget* parent) : QListView(parent), model_(new QStringListModel(this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // A name longer than the list is cut at its edge, as Windows' file list
    // box cuts it, not shortened with an ellipsis.
    setTextElideMode(Qt::ElideNone);
    list_.read();
    showList();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this]() {
        const auto chosen = selectionModel()->selectedRows();
        list_.select(chosen.isEmpty() ? -1 : chosen.first().row());
        emit userSelectionChanged();
    });
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    QListView::keyPressEvent(event);
    // Windows' list box selects the entry under its caret with every key
    // that moves the caret, also where the caret cannot move: Down on a
    // single entry, Up on the first. Qt leaves such an entry unselected.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (event->modifiers() == Qt::NoModifier && currentIndex().isValid() &&
            !selectionModel()->isSelected(currentIndex()))
            selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
        break;
    default:
        break;
    }
}

QItemSelectionModel::SelectionFlags FileListBox::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    // One entry is selected at most, and a click never leaves none: a
    // Ctrl+click on the selected entry keeps it.
    const auto command = QListView::selectionCommand(index, event);
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return index.isValid() ? QItemSelectionModel::ClearAndSelect
                               : QItemSelectionModel::NoUpdate;
    return command;
}

int FileListBox::count() const {
    return model_->rowCount();
}

QString FileListBox::entry(int row) const {
    return model_->index(row).data().toString();
}

bool FileListBox::isSelected(int row) const {
    return selectionModel()->isRowSelected(row);
}

int FileListBox::rowOf(const QString& entry) const {
    return static_cast<int>(list_.entries().indexOf(entry));
}

void FileListBox::pick(const QString& path) {
    list_.pick(path);
    showList();
}

void FileListBox::showList() {
    const QSignalBlocker quiet(selectionModel());
    if (model_->stringList() != list_.entries())
        model_->setStringList(list_.entries());
    const QModelIndex selected = model_->index(list_.selectedIndex());
    if (selected.isValid()) {
        selectionModel()->setCurrentIndex(selected, QItemSelectionModel::ClearAndSelect);
        scrollTo(selected);
    } else {
        selectionModel()->clearSelection();
    }
    viewport()->update();
}

} // namespace talvern

#include "platform/ui/OpenDialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace talvern {

namespace {

// Qt's file list writes dates and sizes in the system's locale, which a
// workbench PC without one has as English; the program's locale is German.
class GermanDatesAndSizes : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
        case 1: // size: files only, as Qt shows it
            return info.isFile() ? QLocale().formattedDataSize(info.size()) : QString();
        case 3: // date modified
            return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

} // namespace

bool OpenDialog::Execute() {
    QFileDialog dialog(parent_);
    // The filter is read by its description alone, as Windows shows it.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(filter_);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setProxyModel(new GermanDatesAndSizes(&dialog));
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().first();
    return true;
}

} // namespace talvern

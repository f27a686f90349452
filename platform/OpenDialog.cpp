/*
 * Runs a modal open dialog built afresh on each call. It preselects the path confirmed last and,
 * on acceptance, keeps the first selected file.
 */
#include "platform/OpenDialog.h"

#include <QFileDialog>

namespace talvern {

bool OpenDialog::Execute() {
    QFileDialog dialog(parent_);
    dialog.setNameFilter(filter_);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().first();
    return true;
}

} // namespace talvern

#include "platform/OpenDialog.h"

namespace talvern {

OpenDialog::OpenDialog(QWidget* parent, const QString& filter) : QFileDialog(parent) {
    setNameFilter(filter);
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setWindowModality(Qt::ApplicationModal);
}

bool OpenDialog::Execute() {
    if (!fileName_.isEmpty())
        selectFile(fileName_);
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return false;
    fileName_ = selectedFiles().first();
    return true;
}

} // namespace talvern

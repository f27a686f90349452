#pragma once

#include <QFileDialog>

namespace talvern {

// The file-open dialog: modal, one filter, accepts a name that does not exist,
// and from its second opening on starts at the path confirmed last.
class OpenDialog : public QFileDialog {
    Q_OBJECT
public:
    OpenDialog(QWidget* parent, const QString& filter);

    // Shows the dialog; true when the user confirmed a path, now in FileName().
    bool Execute();
    const QString& FileName() const { return fileName_; }

private:
    QString fileName_;
};

} // namespace talvern
